// The generated pack against the manifest: every row has its file, every picture is a PNG with an
// alpha channel at the manifest's size (read from the IHDR header bytes), every sound is an MP3,
// every particle plist names a texture that is in the pack, every font is a TrueType file.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/generator/manifest.h"

namespace {

namespace fs = std::filesystem;
using assetpack::Kind;

// Files are judged by their first bytes, without a decoder: head() fetches them, and the PNG, MP3
// and font checks compare them with known signatures. The PNG reader is first tried on small files
// written to the build directory. The pack tests then walk the manifest, pick the rows of one kind
// and join each name to this directory, so a row's name is also its path in the pack. The pack
// must be generated before they run.
const fs::path kPack = NURSERY_ASSET_DIR;

// Returns at most n bytes. The string is cut to what was really read: a 20-byte file asked for 33
// gives 20, and a missing file gives an empty string. Callers must check the size before indexing.
std::string head(const fs::path& f, size_t n) {
    std::ifstream in(f, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), std::streamsize(n));
    s.resize(size_t(in.gcount()));
    return s;
}

// Each char is made unsigned first, since a signed one of 0x80 or more would spill ones into the
// higher bytes. The bytes 00 00 01 2C give 1 * 256 + 44 = 300. The caller must make sure that four
// bytes exist from that position.
uint32_t bigEndian(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint32_t(uint8_t(s[at + 3]));
}

struct PngHeader {
    // Stays false, with the sizes at 0, unless the signature and the IHDR name are both found.
    bool ok = false;
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
};

PngHeader readPngHeader(const fs::path& f) {
    // The signature is 8 bytes and the IHDR chunk 25: length 4, name 4, data 13, checksum 4. The
    // data therefore starts at byte 16.
    const std::string h = head(f, 33);
    PngHeader p;
    if (h.size() < 33 || h.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || h.compare(12, 4, "IHDR") != 0) return p;
    p.ok = true;
    p.width = bigEndian(h, 16);
    p.height = bigEndian(h, 20);
    p.bitDepth = uint8_t(h[24]);
    p.colourType = uint8_t(h[25]);
    return p;
}

// Accepts a file that starts with an ID3 tag or directly with an MPEG frame. For the bytes FF FB,
// FB & E0 is E0 and FB & 06 is 02, so both tests pass. Nothing after the first four bytes is
// looked at.
bool looksLikeMp3(const fs::path& f) {
    const std::string h = head(f, 4);
    if (h.size() < 4) return false;
    if (h.compare(0, 3, "ID3") == 0) return true;
    // frame sync: eleven set bits, then a layer that is not "reserved"
    return uint8_t(h[0]) == 0xFF && (uint8_t(h[1]) & 0xE0) == 0xE0 && (uint8_t(h[1]) & 0x06) != 0;
}

const assetpack::Manifest& manifest() {
    static const auto m = assetpack::readManifest(NURSERY_SOURCE_DIR "/assets/manifest.tsv");
    return m;
}

TEST(PngHeaderReader, ReadsSizeAndColourTypeAndRefusesOtherFiles) {
    const fs::path dir = fs::path(NURSERY_BINARY_DIR) / "tests" / "assets" / "png_header_fixture";
    fs::create_directories(dir);
    // The header of a 300 x 2 RGBA picture, then a file that only says it is a PNG.
    const std::string ihdr = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                             std::string("\0\0\x01\x2c\0\0\0\x02\x08\x06\0\0\0", 13) + std::string(4, '\0');
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before it is read back.
    std::ofstream(dir / "good.png", std::ios::binary) << ihdr;
    // Twenty bytes still hold the signature and the IHDR name, so only the length check can refuse
    // this file.
    std::ofstream(dir / "short.png", std::ios::binary) << ihdr.substr(0, 20);
    std::ofstream(dir / "text.png", std::ios::binary) << "not a picture at all, just words";
    const auto good = readPngHeader(dir / "good.png");
    ASSERT_TRUE(good.ok);
    EXPECT_EQ(good.width, 300u);
    EXPECT_EQ(good.height, 2u);
    EXPECT_EQ(good.colourType, 6);
    EXPECT_FALSE(readPngHeader(dir / "short.png").ok);
    EXPECT_FALSE(readPngHeader(dir / "text.png").ok);
    EXPECT_FALSE(readPngHeader(dir / "missing.png").ok);
}

TEST(GeneratedPack, HasAFileForEveryManifestRow) {
    ASSERT_TRUE(manifest().ok());
    for (const auto& row : manifest().rows) {
        const fs::path f = kPack / row.name;
        EXPECT_TRUE(fs::is_regular_file(f)) << row.name << " is not in " << kPack;
    }
}

TEST(GeneratedPack, PicturesAreRgbaPngsOfTheManifestSize) {
    for (const auto& row : manifest().rows) {
        if (row.kind != Kind::Picture) continue;
        const auto h = readPngHeader(kPack / row.name);
        ASSERT_TRUE(h.ok) << row.name << " is not a PNG";
        EXPECT_EQ(h.width, uint32_t(row.width)) << row.name;
        EXPECT_EQ(h.height, uint32_t(row.height)) << row.name;
        EXPECT_EQ(h.colourType, 6) << row.name << " has no alpha channel";
        EXPECT_EQ(h.bitDepth, 8) << row.name;
    }
}

TEST(GeneratedPack, SoundsAreMp3Files) {
    for (const auto& row : manifest().rows) {
        if (row.isSound()) {
            EXPECT_TRUE(looksLikeMp3(kPack / row.name)) << row.name;
        }
    }
}

TEST(GeneratedPack, ParticlePlistsNameATextureInThePack) {
    for (const auto& row : manifest().rows) {
        if (row.kind != Kind::Particle) continue;
        std::ifstream in(kPack / row.name);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string xml = s.str();
        EXPECT_NE(xml.find("<plist"), std::string::npos) << row.name;
        const std::string key = "<key>textureFileName</key>";
        const size_t k = xml.find(key);
        ASSERT_NE(k, std::string::npos) << row.name;
        // Searching from the key onward finds its own value and not a string that stands earlier
        // in the plist.
        const size_t open = xml.find("<string>", k), close = xml.find("</string>", k);
        ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << row.name;
        // 8 is the length of "<string>": with open at 100 and close at 112, the name is the 4
        // characters from 108.
        const std::string texture = xml.substr(open + 8, close - open - 8);
        EXPECT_TRUE(fs::is_regular_file(kPack / texture)) << row.name << " points at " << texture;
        EXPECT_NE(manifest().find(texture), nullptr) << texture << " is not a manifest row";
    }
}

TEST(GeneratedPack, FontsAreTrueTypeFiles) {
    for (const auto& row : manifest().rows) {
        if (row.kind != Kind::Font) continue;
        const std::string h = head(kPack / row.name, 4);
        // The explicit length matters: without it the literal would end at its first zero byte and
        // equal the empty string that head() gives for a missing file.
        EXPECT_TRUE(h == std::string("\0\1\0\0", 4) || h == "true" || h == "OTTO") << row.name;
    }
}

}  // namespace
