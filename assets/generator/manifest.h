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
Manifest readManifest(const std::filesystem::path& file);  // a missing file is one error

std::optional<Kind> kindFromName(const std::string& s);
const char* kindName(Kind k);

}  // namespace assetpack
