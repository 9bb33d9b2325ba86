// A small C++ lexer, just enough to find string literals: it knows comments, character literals
// (and digit separators, which are not), escapes, encoding prefixes and raw strings.
#include "tests/assets/asset_scan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace assetscan {
namespace {

// Extracts file-name literals from C++ text and works out which known names each can stand for.
// The lexer walks the text once, joining neighbouring strings and keeping the joined values that
// end like an asset. Matching is a separate step: a literal without percent formatting is looked
// up exactly, and others become a regular expression tried on each name. The directory walk only
// supplies paths, so reading the files and linking these steps is up to the caller.
bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The extension test is case-sensitive, and "fonts/.png" is refused because nothing stands between
// the slash and the extension.
bool isAssetName(const std::string& s) {
    for (std::string_view ext : {".png", ".mp3", ".plist", ".ttf"})
        // A bare extension ("" + ".png") names nothing by itself.
        if (endsWith(s, ext) && s.size() > ext.size() && s[s.size() - ext.size() - 1] != '/') return true;
    return false;
}

// The cast matters because isalnum is undefined for negative char values, which non-ASCII bytes
// can be.
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Holds only a view, so the source text must outlive the lexer. Code that moves i_ past a newline
// has to keep line_ in step.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    std::vector<Literal> run() {
        std::vector<Literal> out;
        std::string pending;
        int pendingLine = 0;
        bool open = false;  // a literal was read and may be joined by the next one
        // Runs when a token other than a string, or the end of the text, closes a group. For "BV_"
        // "Toy_%d" ".png" the three pieces gather in pending, and the following parenthesis emits
        // BV_Toy_%d.png. Whitespace and comments skip this call, so they do not break a group.
        auto flush = [&] {
            if (open && isAssetName(pending)) out.push_back({pending, pendingLine});
            pending.clear();
            open = false;
        };
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\n') { ++line_; ++i_; continue; }
            if (std::isspace(static_cast<unsigned char>(c))) { ++i_; continue; }
            if (c == '/' && peek(1) == '/') { skipLineComment(); continue; }
            if (c == '/' && peek(1) == '*') { skipBlockComment(); continue; }
            std::string value;
            int startLine = line_;
            if (readString(value)) {
                if (!open) pendingLine = startLine;
                pending += value;
                open = true;
                continue;
            }
            flush();
            // In 1'000 the 1 has already been consumed as an identifier run, so the apostrophe is
            // stepped over instead of swallowing text up to the next one.
            if (c == '\'' && (i_ == 0 || !isIdentChar(s_[i_ - 1]))) { skipChar(); continue; }
            // Skip a whole identifier so that a prefix-like tail (the R of "FOR") is not taken as one.
            if (isIdentChar(c)) { while (i_ < s_.size() && isIdentChar(s_[i_])) ++i_; continue; }
            ++i_;
        }
        flush();
        return out;
    }

private:
    char peek(size_t k) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }

    void skipLineComment() {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
    }
    void skipBlockComment() {
        i_ += 2;
        while (i_ < s_.size() && !(s_[i_] == '*' && peek(1) == '/')) {
            if (s_[i_] == '\n') ++line_;
            ++i_;
        }
        i_ = std::min(s_.size(), i_ + 2);
    }
    void skipChar() {
        ++i_;
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
        ++i_;
    }

    // At a string literal (with an optional u8/u/U/L prefix and R for raw): reads it and moves past.
    bool readString(std::string& value) {
        // The scan uses its own position, so returning false leaves i_ where it was and run can
        // read the same characters as something else.
        size_t j = i_;
        if (j > 0 && isIdentChar(s_[j - 1])) return false;
        if (s_.substr(j, 2) == "u8") j += 2;
        else if (j < s_.size() && (s_[j] == 'u' || s_[j] == 'U' || s_[j] == 'L')) j += 1;
        bool raw = j < s_.size() && s_[j] == 'R';
        if (raw) ++j;
        if (j >= s_.size() || s_[j] != '"') return false;
        ++j;
        if (raw) {
            size_t paren = s_.find('(', j);
            if (paren == std::string_view::npos) return false;
            // For R"d(Q.png)d" the terminator is )d", so quotes and other parentheses inside the
            // text do not end it.
            std::string close = ")" + std::string(s_.substr(j, paren - j)) + "\"";
            size_t end = s_.find(close, paren + 1);
            if (end == std::string_view::npos) end = s_.size();
            value.assign(s_.substr(paren + 1, end - paren - 1));
            line_ += int(std::count(value.begin(), value.end(), '\n'));
            i_ = std::min(s_.size(), end + close.size());
            return true;
        }
        while (j < s_.size() && s_[j] != '"' && s_[j] != '\n') {
            if (s_[j] == '\\' && j + 1 < s_.size()) {
                char e = s_[j + 1];
                value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                j += 2;
            } else {
                value += s_[j++];
            }
        }
        // An unterminated literal stops on the newline without consuming it, leaving run to count
        // that line.
        i_ = j < s_.size() && s_[j] == '"' ? j + 1 : j;
        return true;
    }

    std::string_view s_;
    size_t i_ = 0;
    int line_ = 1;
};

const std::regex& conversion() {
    // flags, width, precision, length, conversion: the printf grammar that matters for file names
    static const std::regex r(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?(hh|h|ll|l|z)?[diuxXs])");
    return r;
}

// "BV_Toy_%02d.png" becomes BV_Toy_(-?[0-9]+)\.png. Width and precision are dropped, so %02d also
// accepts a single digit.
std::regex patternRegex(const std::string& literal) {
    std::string re;
    for (size_t i = 0; i < literal.size();) {
        std::smatch m;
        std::string rest = literal.substr(i);
        // Both percent signs are taken together; otherwise the second one in "%%d" would be read
        // as the start of %d.
        if (literal.compare(i, 2, "%%") == 0) {
            re += "%";
            i += 2;
        } else if (std::regex_search(rest, m, conversion(), std::regex_constants::match_continuous)) {
            char conv = m.str().back();
            re += conv == 's' ? "(.+)" : conv == 'x' || conv == 'X' ? "([0-9A-Fa-f]+)" : "(-?[0-9]+)";
            i += size_t(m.length());
        } else {
            char c = literal[i++];
            if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) re += '\\';
            re += c;
        }
    }
    return std::regex(re);
}

}  // namespace

std::vector<Literal> scanSource(std::string_view source) { return Lexer(source).run(); }

bool isPattern(const std::string& literal) {
    // Escaped percent signs go first, since searching "100%%d.png" directly would find a false %d.
    std::string s = std::regex_replace(literal, std::regex("%%"), "");
    return std::regex_search(s, conversion());
}

std::vector<std::string> namesFor(const std::string& literal, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    // "100%%.png" is no pattern, yet it must still go through the regex to match the name
    // 100%.png.
    if (!isPattern(literal) && literal.find("%%") == std::string::npos) {
        if (std::find(names.begin(), names.end(), literal) != names.end()) out.push_back(literal);
        return out;
    }
    const std::regex re = patternRegex(literal);
    for (const std::string& n : names)
        if (std::regex_match(n, re)) out.push_back(n);
    return out;
}

std::vector<std::filesystem::path> sourceFiles(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto ext = it->path().extension();
        if (it->is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(it->path());
    }
    // Directory iteration order is unspecified, so sorting keeps results and any report built from
    // them stable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace assetscan
