// The placeholder pack's manifest (assets/manifest.tsv): one row per file the game loads by name.
// Read by the generator that writes the pack and by the tests that check the pack and the game's
// asset names against it. Reading never throws: a bad row is reported with its line number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assetpack {

enum class Kind { Picture, Click, Voice, Loop, Music, Particle, Font };
enum class Shape { Round, Rounded, Rect, Full, Clear, Dot };

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// Where on a picture the shape is drawn, as fractions of its size, top-left origin.
struct Box {
    float left = 0, top = 0, right = 1, bottom = 1;
};

// One thing drawn over a picture's shape: colour-emoji glyphs side by side, or a drawn face part
// or pattern (a "mark": eyes, lids, brows, mouths, tiles). Placed by its centre as fractions of the
// picture's box; `size` is its height as a fraction of the box's smaller side (marks: of the box).
struct GlyphItem {
    std::u32string text;  // code points, drawn left to right; empty for a mark
    std::string mark;
    float x = 0.5f, y = 0.5f, size = 0.8f;
};

// The marks a glyph recipe may name with "~NAME".
bool isKnownMark(const std::string& name);

struct Row {
    int line = 0;  // line in the manifest file, for messages
    std::string name;
    Kind kind = Kind::Picture;
    // pictures
    int width = 0, height = 0;
    Shape shape = Shape::Rounded;
    Rgb colour;
    bool label = false;
    int alpha = 255;  // fill opacity
    Box box;
    std::string glyph = "-";        // the recipe as written (last column; "-" or absent = none)
    std::vector<GlyphItem> glyphs;  // the recipe read
    // sounds: the words of a voice, the recipe of an effect; particles: the preset; fonts: the source
    std::string detail;

    bool isSound() const { return kind == Kind::Click || kind == Kind::Voice || kind == Kind::Loop || kind == Kind::Music; }
};

struct Manifest {
    std::vector<Row> rows;
    std::vector<std::string> errors;  // "line N: what is wrong"; empty when the file is sound
    bool ok() const { return errors.empty(); }
    const Row* find(const std::string& name) const;
};

Manifest parseManifest(const std::string& text);
// Reads one glyph recipe: items separated by blanks, each "GLYPHS" or "~MARK", optionally followed
// by "@x,y" or "@x,y,size". Empty string on success, else what is wrong.
std::string parseGlyphRecipe(const std::string& recipe, std::vector<GlyphItem>& out);
Manifest readManifest(const std::filesystem::path& file);  // a missing file is one error

std::optional<Kind> kindFromName(const std::string& s);
const char* kindName(Kind k);

}  // namespace assetpack
