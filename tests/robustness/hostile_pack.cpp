// Builds the hostile packs: a copy of the generated pack with one kind of file (or every kind)
// broken in the ways a bad download, a full disk or a wrong tool would break it.
#include "tests/robustness/hostile_pack.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace robustness {
namespace fs = std::filesystem;
namespace {

// Copies an asset pack file by file and damages chosen kinds on the way, leaving the source
// untouched. The builder reads each file whole, picks at most one kind of damage from its
// extension and the requested hostility, and writes the result under the same relative path. A
// running file index selects among the variants of damage, and one seeded generator supplies all
// the noise. The picture header rewrite is also usable by itself, and relies on the checksum and
// big-endian helpers here.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, const std::string& bytes) {
    // The copy keeps the source's subfolders, and opening a file for writing does not create them.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The CRC-32 that PNG chunks carry, taken a byte at a time. The table is built on the first call
// and holds, for each byte value, the result of its eight bit steps.
uint32_t crc32(const unsigned char* data, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBE(std::string& s, size_t at, uint32_t v) {
    // Most significant byte first, as PNG stores its numbers: 100000 is written as 00 01 86 A0.
    // The four bytes must already exist in the string.
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

std::string garbage(std::mt19937& rng, size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

// Plists broken three ways: noise, a document cut off mid-way, and well-formed XML whose values
// have the wrong kinds and absurd sizes.
std::string brokenPlist(const std::string& real, size_t i, std::mt19937& rng) {
    switch (i % 3) {
        case 0: return garbage(rng, 64 + rng() % 2048);
        case 1: return real.substr(0, real.size() / 2);
        default:
            return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                   "<key>maxParticles</key><string>lots</string>"
                   "<key>duration</key><real>1e308</real>"
                   "<key>particleLifespan</key><real>-5</real>"
                   "<key>textureFileName</key><string>../../etc/passwd</string>"
                   "<key>textureImageData</key><string>!!!not base64!!!</string>"
                   "<key>emitterType</key><integer>99</integer>"
                   "</dict></plist>";
    }
}

// Pictures cut at the signature, inside the header, and half-way through the data.
std::string truncatedPicture(const std::string& real, size_t i) {
    // The signature is 8 bytes and the header chunk ends at byte 33, so a cut at 30 leaves one of
    // its four checksum bytes.
    const size_t cut = i % 3 == 0 ? 8 : i % 3 == 1 ? 30 : real.size() / 2;
    return real.substr(0, std::min(cut, real.size()));
}

}  // namespace

const char* hostilityName(Hostility h) {
    switch (h) {
        case Hostility::Empty: return "Empty";
        case Hostility::TruncatedPictures: return "TruncatedPictures";
        case Hostility::HugePictures: return "HugePictures";
        case Hostility::GarbagePlists: return "GarbagePlists";
        case Hostility::ZeroByteFonts: return "ZeroByteFonts";
        case Hostility::GarbageSounds: return "GarbageSounds";
        case Hostility::Everything: return "Everything";
    }
    // Reached only by a value outside the enum.
    return "?";
}

const std::vector<Hostility>& allHostilities() {
    static const std::vector<Hostility> all = {Hostility::Empty,         Hostility::TruncatedPictures,
                                               Hostility::HugePictures,  Hostility::GarbagePlists,
                                               Hostility::ZeroByteFonts, Hostility::GarbageSounds,
                                               Hostility::Everything};
    return all;
}

bool picturesSurvive(Hostility h) {
    // Everything is left out because it cuts the pictures short too, and Empty because it has
    // none.
    return h == Hostility::GarbagePlists || h == Hostility::ZeroByteFonts || h == Hostility::GarbageSounds;
}

bool declarePngSize(std::string& bytes, uint32_t w, uint32_t h) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 33 bytes are the signature (8), the chunk's length (4), type (4), data (13) and checksum
    // (4). Checking first keeps the writes below in bounds, and a refused string stays unchanged.
    if (bytes.size() < 33 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    putBE(bytes, 16, w);
    putBE(bytes, 20, h);
    // The checksum covers the type and the 13 data bytes, 17 from offset 12, so it must be
    // computed after the new width and height are in place.
    putBE(bytes, 29, crc32(reinterpret_cast<const unsigned char*>(bytes.data()) + 12, 17));
    return true;
}

size_t buildHostilePack(const fs::path& source, const fs::path& dir, Hostility h) {
    if (h == Hostility::Empty) return 0;
    // A fixed seed repeats the same noise as long as the files are visited in the same order.
    std::mt19937 rng(1234);
    size_t broken = 0, i = 0;
    const bool all = h == Hostility::Everything;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), source);
        const std::string ext = entry.path().extension().string();
        std::string bytes = readAll(entry.path());
        bool broke = true;
        // With everything broken, pictures are cut short and not enlarged, since a file takes only
        // one kind of damage.
        if (ext == ".png" && (all || h == Hostility::TruncatedPictures)) {
            bytes = truncatedPicture(bytes, i);
        } else if (ext == ".png" && h == Hostility::HugePictures) {
            // A .png without a proper header is refused here, so it is copied as it is and not
            // counted.
            broke = declarePngSize(bytes, 100000, 100000);
        } else if (ext == ".plist" && (all || h == Hostility::GarbagePlists)) {
            bytes = brokenPlist(bytes, i, rng);
        } else if (ext == ".ttf" && (all || h == Hostility::ZeroByteFonts)) {
            bytes.clear();
        } else if (ext == ".mp3" && (all || h == Hostility::GarbageSounds)) {
            bytes = garbage(rng, 16 + rng() % 4096);
        } else {
            broke = false;
        }
        writeAll(dir / rel, bytes);
        broken += broke;
        // Counts every regular file, damaged or not, so the variant a file gets depends on its
        // place among all files, not among those of its kind.
        ++i;
    }
    return broken;
}

}  // namespace robustness
