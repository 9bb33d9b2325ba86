// A small strict JSON checker for tests that read traces: is a line one complete JSON value
// (RFC 8259: no trailing commas, no leading zeros, escapes checked, control characters refused)?
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace json {

// Decides whether a text is exactly one JSON value by recursive descent, building nothing. The
// document method starts value, which picks a parser from the next character; object and array
// call value again for what they hold. All share the cursor i_, which only moves forward, so the
// first false ends the whole check. Neither cursor nor depth is reset, so each text needs a new
// Checker.
class Checker {
public:
    explicit Checker(std::string_view s) : s_(s) {}
    bool document(std::string* error) {
        ws();
        // Trailing blanks are skipped before the end test, so "1 " passes and "1 2" fails. Empty
        // text fails in value.
        bool ok = value() && (ws(), i_ == s_.size());
        // The offset is where scanning stopped: "[1,]" gives 3, the bracket where a value was due.
        // String errors can point just past the bad character.
        if (!ok && error) *error = "invalid JSON at offset " + std::to_string(i_);
        return ok;
    }

private:
    bool value() {
        // Bounds the recursion: 200 nested arrays pass, the 201st is refused.
        if (++depth_ > 200) return false;
        bool ok = false;
        if (i_ >= s_.size()) ok = false;
        else if (s_[i_] == '{') ok = object();
        else if (s_[i_] == '[') ok = array();
        else if (s_[i_] == '"') ok = string();
        else if (s_[i_] == '-' || std::isdigit(static_cast<unsigned char>(s_[i_]))) ok = number();
        else ok = word("true") || word("false") || word("null");
        --depth_;
        return ok;
    }
    bool object() {
        ++i_;
        ws();
        // Only an empty object may close here; after a comma the loop demands another key, which
        // refuses a trailing comma.
        if (peek('}')) return ++i_, true;
        for (;;) {
            ws();
            if (!string()) return false;
            ws();
            if (!peek(':')) return false;
            ++i_;
            ws();
            if (!value()) return false;
            ws();
            if (peek('}')) return ++i_, true;
            if (!peek(',')) return false;
            ++i_;
        }
    }
    bool array() {
        ++i_;
        ws();
        if (peek(']')) return ++i_, true;
        for (;;) {
            ws();
            if (!value()) return false;
            ws();
            if (peek(']')) return ++i_, true;
            if (!peek(',')) return false;
            ++i_;
        }
    }
    bool string() {
        if (!peek('"')) return false;
        ++i_;
        while (i_ < s_.size()) {
            // Unsigned, so that bytes from 0x80 up are not taken for control characters below.
            const unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c == '\\') {
                if (i_ >= s_.size()) return false;
                const char e = s_[i_++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k)
                        if (i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_++]))) return false;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool number() {
        if (peek('-')) ++i_;
        if (peek('0')) ++i_;
        else if (!digits()) return false;
        if (peek('.')) {
            ++i_;
            if (!digits()) return false;
        }
        if (peek('e') || peek('E')) {
            ++i_;
            if (peek('+') || peek('-')) ++i_;
            if (!digits()) return false;
        }
        // Refuses leading zeros: in "01" the 0 is taken alone and the 1 still follows.
        return i_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[i_]));
    }
    bool digits() {
        const size_t from = i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        return i_ > from;
    }
    bool word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    void ws() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    // A view, not a copy: the text must outlive the checker.
    std::string_view s_;
    size_t i_ = 0;
    int depth_ = 0;
};

inline bool valid(std::string_view text, std::string* error = nullptr) { return Checker(text).document(error); }

}  // namespace json
