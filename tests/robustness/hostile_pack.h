// Hostile asset packs, made from the real generated pack: empty, every picture cut short, every
// picture's header claiming 100000 x 100000 pixels, garbage particle plists, zero-byte fonts,
// garbage sounds, and all of the file kinds broken at once.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace robustness {

enum class Hostility { Empty, TruncatedPictures, HugePictures, GarbagePlists, ZeroByteFonts, GarbageSounds, Everything };
const char* hostilityName(Hostility h);
inline void PrintTo(Hostility h, std::ostream* out) { *out << hostilityName(h); }
const std::vector<Hostility>& allHostilities();
// Whether pictures still decode in the pack (taps on pictures can still hit something).
bool picturesSurvive(Hostility h);

// Fills `dir` (which exists and is empty) from the pack at `source`, broken as `h` says.
// Returns the number of files it broke.
size_t buildHostilePack(const std::filesystem::path& source, const std::filesystem::path& dir, Hostility h);

// The PNG header of `bytes` rewritten to declare w x h, its checksum mended so that only the
// size gives it away. False when `bytes` does not start with a PNG header.
bool declarePngSize(std::string& bytes, uint32_t w, uint32_t h);

}  // namespace robustness
