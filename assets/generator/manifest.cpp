// Reads assets/manifest.tsv: tab-separated rows, "#" comment lines, one header row starting "name".
#include "assets/generator/manifest.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <unordered_set>

namespace assetpack {
namespace {

// Manifest text is turned into typed rows line by line. A line that is neither blank nor a comment
// is cut at its tabs, checked column by column, and added to the rows only if the whole of it
// holds. Otherwise its number and the first reason found go to the error list and reading goes on,
// so one run can report many bad lines. Reasons travel as strings, an empty one meaning success.
// Small parsers for numbers, colours, options and glyph recipes do the columns.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        // Empty columns are kept, since they hold a place: "a", two tabs and "b" give "a", "" and
        // "b", and a tab at the end gives a last empty column.
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

// The whole string has to be the number. "12px" returns false although out is already 12, so
// callers must not use out after a failure; blanks in front and an empty string fail too.
bool parseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        // stof stops at the first character it cannot use and throws when there is no number at
        // all or it is out of range; both ways end as false.
        return used == s.size();
    } catch (...) {
        return false;
    }
}

std::optional<Shape> shapeFromName(const std::string& s) {
    if (s == "round") return Shape::Round;
    if (s == "rounded") return Shape::Rounded;
    if (s == "rect") return Shape::Rect;
    if (s == "full") return Shape::Full;
    if (s == "clear") return Shape::Clear;
    if (s == "dot") return Shape::Dot;
    return std::nullopt;
}

// Takes exactly "#" and six hex digits. "#336699" reads as 0x336699, and the casts keep the low
// byte of each shift: 0x33, 0x66 and 0x99.
std::optional<Rgb> parseColour(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    unsigned v = 0;
    auto [p, ec] = std::from_chars(s.data() + 1, s.data() + 7, v, 16);
    if (ec != std::errc() || p != s.data() + 7) return std::nullopt;
    return Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// Picture options: "alpha=N" and "box=l,t,r,b", separated by blanks; "-" for none.
std::string parsePictureDetail(const std::string& s, Row& row) {
    if (s == "-" || s.empty()) return {};
    std::istringstream in(s);
    std::string word;
    while (in >> word) {
        // rfind from position 0 can match only at the start, so this is a "begins with" test.
        if (word.rfind("alpha=", 0) == 0) {
            if (!parseInt(word.substr(6), row.alpha) || row.alpha < 0 || row.alpha > 255)
                return "alpha must be 0..255: " + word;
        } else if (word.rfind("box=", 0) == 0) {
            float v[4];
            std::string rest = word.substr(4);
            // Each turn cuts one number off the front. In "0.1,0.2,0.9,0.8" the fourth finds no
            // comma and leaves rest empty; a fifth number would stay in rest and is refused after
            // the loop.
            for (int i = 0; i < 4; ++i) {
                size_t comma = rest.find(',');
                std::string part = rest.substr(0, comma);
                if (!parseFloat(part, v[i]) || v[i] < 0 || v[i] > 1) return "box wants four fractions 0..1: " + word;
                rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
                if (i < 3 && comma == std::string::npos) return "box wants four fractions 0..1: " + word;
            }
            // The strict order keeps the box's width and height above zero, which the shape code
            // divides by.
            if (!rest.empty() || v[0] >= v[2] || v[1] >= v[3]) return "box must be left,top,right,bottom: " + word;
            row.box = {v[0], v[1], v[2], v[3]};
        } else {
            return "unknown picture option: " + word;
        }
    }
    return {};
}

// UTF-8 to code points; false on a malformed sequence.
bool decodeUtf8(const std::string& s, std::u32string& out) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell how many bytes follow; a stray continuation byte matches
        // none and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // i + extra is the index of the sequence's last byte, so text cut off in the middle of a
        // character fails here instead of being read past its end.
        if (extra < 0 || i + size_t(extra) >= s.size()) return false;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d >> 6) != 0x2) return false;
            // Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Surrogate values and numbers above 0x10FFFF are not characters in Unicode.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return true;
}

// The columns are name, kind, width, height, shape, colour, label, detail and glyph. A failure
// leaves the row half filled, so the caller has to drop it.
std::string parseRow(const std::vector<std::string>& f, Row& row) {
    // The glyph column is the last one and may be left off: a row without it has no glyph.
    if (f.size() != 8 && f.size() != 9)
        return "expected 8 or 9 tab-separated columns, found " + std::to_string(f.size());
    row.name = f[0];
    if (row.name.empty()) return "empty name";
    auto kind = kindFromName(f[1]);
    if (!kind) return "unknown kind '" + f[1] + "'";
    row.kind = *kind;
    row.detail = f[7];
    row.glyph = f.size() == 9 && !f[8].empty() ? f[8] : "-";
    // Rows of other kinds end in this block, so whatever stands in their size, shape, colour and
    // label columns is not looked at.
    if (row.kind != Kind::Picture) {
        if (row.glyph != "-") return "only pictures have a glyph";
        if (row.detail.empty() || row.detail == "-") return std::string(kindName(row.kind)) + " needs a detail";
        return {};
    }
    // The upper limit also bounds memory: 4096 x 4096 pixels of 4 bytes are 64 MiB a canvas.
    if (!parseInt(f[2], row.width) || !parseInt(f[3], row.height) || row.width <= 0 || row.height <= 0 ||
        row.width > 4096 || row.height > 4096)
        return "picture size must be two whole numbers 1..4096";
    auto shape = shapeFromName(f[4]);
    if (!shape) return "unknown shape '" + f[4] + "'";
    row.shape = *shape;
    // An invisible picture needs no colour, so that column goes unchecked for it.
    if (row.shape == Shape::Clear) {
        row.colour = {};
    } else if (auto c = parseColour(f[5])) {
        row.colour = *c;
    } else {
        return "colour must be #RRGGBB";
    }
    if (f[6] != "yes" && f[6] != "no") return "label must be yes or no";
    row.label = f[6] == "yes";
    std::string err = parsePictureDetail(row.detail, row);
    // A picture's detail now lives on as alpha and box, so the raw text is dropped.
    row.detail.clear();
    if (!err.empty()) return err;
    if (row.shape == Shape::Clear && row.glyph != "-") return "an invisible picture has no glyph";
    err = parseGlyphRecipe(row.glyph, row.glyphs);
    return err.empty() ? err : "glyph: " + err;
}

}  // namespace

// The names must match those the picture code draws: one that is listed here alone would pass the
// check and then paint nothing.
bool isKnownMark(const std::string& name) {
    static const char* const marks[] = {"body", "head", "eyes", "pupils", "lids", "brows", "smile", "happy", "hurt", "refuse", "tiles"};
    for (const char* m : marks)
        if (name == m) return true;
    return false;
}

std::string parseGlyphRecipe(const std::string& recipe, std::vector<GlyphItem>& out) {
    out.clear();
    if (recipe == "-" || recipe.empty()) return {};
    std::istringstream in(recipe);
    std::string word;
    while (in >> word) {
        GlyphItem item;
        const size_t at = word.find('@');
        // Without an "@" the position is npos, and the substring is then the whole word.
        const std::string body = word.substr(0, at);
        if (body.empty()) return "an item without glyphs: " + word;
        if (body[0] == '~') {
            item.mark = body.substr(1);
            if (!isKnownMark(item.mark)) return "unknown mark " + body;
        } else {
            std::u32string cps;
            if (!decodeUtf8(body, cps)) return "not UTF-8: " + word;
            // Emoji presentation selectors say nothing to a colour font: every glyph of it is colour.
            for (char32_t cp : cps)
                if (cp != 0xFE0F && cp != 0xFE0E) item.text.push_back(cp);
            if (item.text.empty()) return "an item without glyphs: " + word;
            if (item.text.size() > 4) return "more than four glyphs in one item: " + word;
        }
        if (at != std::string::npos) {
            // Starting from the item's defaults lets "@x,y" leave the size as it was.
            float v[3] = {item.x, item.y, item.size};
            std::string rest = word.substr(at + 1);
            int n = 0;
            // n counts the numbers read. "0.5,0.4" ends the loop at the missing second comma with
            // n = 2, while a comma after the third number is an error.
            while (n < 3) {
                const size_t comma = rest.find(',');
                if (!parseFloat(rest.substr(0, comma), v[n])) return "placement wants x,y or x,y,size: " + word;
                ++n;
                if (comma == std::string::npos) break;
                rest = rest.substr(comma + 1);
                if (n == 3) return "placement wants x,y or x,y,size: " + word;
            }
            if (n < 2) return "placement wants x,y or x,y,size: " + word;
            if (v[0] < 0 || v[0] > 1 || v[1] < 0 || v[1] > 1) return "a centre lies outside the box: " + word;
            if (v[2] <= 0 || v[2] > 2) return "size must be above 0 and at most 2: " + word;
            item.x = v[0];
            item.y = v[1];
            item.size = v[2];
        }
        out.push_back(std::move(item));
    }
    return {};
}

std::optional<Kind> kindFromName(const std::string& s) {
    static const std::pair<const char*, Kind> kinds[] = {
        {"picture", Kind::Picture}, {"click", Kind::Click},       {"voice", Kind::Voice}, {"loop", Kind::Loop},
        {"music", Kind::Music},     {"particle", Kind::Particle}, {"font", Kind::Font}};
    for (auto& [n, k] : kinds)
        if (s == n) return k;
    return std::nullopt;
}

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Picture: return "picture";
        case Kind::Click: return "click";
        case Kind::Voice: return "voice";
        case Kind::Loop: return "loop";
        case Kind::Music: return "music";
        case Kind::Particle: return "particle";
        case Kind::Font: return "font";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new kind is not handled above.
    return "?";
}

// Names are unique in a parsed manifest, so the first match is the one. The pointer goes into rows
// and is lost when that vector grows or goes away.
const Row* Manifest::find(const std::string& name) const {
    for (const Row& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

Manifest parseManifest(const std::string& text) {
    Manifest m;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool header = false;
    std::unordered_set<std::string> seen;
    while (std::getline(in, line)) {
        ++number;
        // A file with Windows line ends keeps its "\r" here, which would otherwise stick to the
        // last column.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto fields = splitTabs(line);
        if (!header) {
            // The first line with content is used up as the header even when it is wrong, so a
            // missing header gives one error and not one for each row.
            header = true;
            if (fields.empty() || fields[0] != "name") m.errors.push_back("line " + std::to_string(number) + ": missing header row");
            continue;
        }
        Row row;
        row.line = number;
        std::string err = parseRow(fields, row);
        // A name is marked as taken only once its row has parsed, so a good row may follow a bad
        // one of the same name.
        if (err.empty() && !seen.insert(row.name).second) err = "duplicate name " + row.name;
        if (!err.empty()) {
            m.errors.push_back("line " + std::to_string(number) + ": " + err);
            continue;
        }
        m.rows.push_back(std::move(row));
    }
    if (!header) m.errors.push_back("no header row");
    return m;
}

// Reading as binary leaves line ends alone, and the parser strips them. An unreadable file comes
// back as a manifest with one error, so callers have a single check to make.
Manifest readManifest(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Manifest m;
        m.errors.push_back("cannot read " + file.string());
        return m;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return parseManifest(s.str());
}

}  // namespace assetpack
