// Particle-designer plists: a file in the real format (numbers as real, integer, string and
// booleans, a gzip'd base64 texture) fills every setting; broken files give an invalid config.
#include "engine/codec/plist_particles.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/codec/png_decoder.h"

namespace fs = std::filesystem;
using engine::ParticleConfig;

namespace {

// Builds plist text and compressed textures in memory and checks what the parser makes of them. A
// picture goes through PNG encoding, gzip and base64 into a string element; entry and real turn
// settings into key and value lines, and plist wraps these into a document. The tests then either
// write the text to a temporary directory, when the texture lookup or file reading matters, or
// hand it straight to the parser. Pictures differ in side length, so the width of the resulting
// texture tells where it came from.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream zs{};
    // 15 is zlib's largest window, and the added 16 asks for a gzip header and trailer in place of
    // the zlib ones.
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer holds the worst case, so one deflate call with Z_FINISH can reach the end of the
    // stream; the size is then cut to total_out, read before deflateEnd.
    std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(in.size())) + 64);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Three bytes make a 24-bit number that is cut into four 6-bit indexes. Bytes missing at the end
// count as zero and their characters become '='. The single byte 0xff gives n = 0xff0000, indexes
// 63 and 48, and so "/w==".
std::string base64(const std::vector<uint8_t>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t n = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) | (i + 2 < in.size() ? in[i + 2] : 0);
        out += abc[n >> 18 & 63];
        out += abc[n >> 12 & 63];
        out += i + 1 < in.size() ? abc[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? abc[n & 63] : '=';
        // 76 characters plus the newline make 77, so the test holds at the end of each full line.
        // It cannot be stepped over, as the output grows by 4 and 76 is a multiple of 4.
        if (out.size() % 77 == 76) out += '\n';  // designers wrap long lines
    }
    return out;
}

engine::Image dot(int side, uint32_t argb) {
    engine::Image img;
    img.width = img.height = side;
    img.pixels.assign(static_cast<size_t>(side) * side, argb);
    return img;
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

// The value is a whole element, which lets a test pick the type tag or pass something that is not
// a number.
std::string entry(const std::string& key, const std::string& value) {
    return "\t<key>" + key + "</key>\n\t" + value + "\n";
}
std::string real(const std::string& key, double v) { return entry(key, "<real>" + std::to_string(v) + "</real>"); }

class Plists : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned. An
    // existing file of that name is overwritten, which the loops below use.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Must stay above dir_: members are initialised in declaration order, and dir_ asks tmp_ for
    // its path.
    headless::TempDir tmp_;
    fs::path dir_ = tmp_.path();
};

}  // namespace

TEST_F(Plists, RealFormatFileFillsEverySetting) {
    std::string texture = base64(gzip(engine::encodePngMemory(dot(4, 0xff00ff00u))));
    // The speed is given as a string and must still read as a number, and the last key holds an
    // array that the parser has to pass over without losing the rest.
    std::string body = entry("maxParticles", "<integer>250</integer>") + real("duration", -1) +
                       real("particleLifespan", 1.5) + real("particleLifespanVariance", 0.25) +
                       real("angle", 270) + real("angleVariance", 15) + entry("speed", "<string>120.5</string>") +
                       real("speedVariance", 10) + real("gravityx", 3) + real("gravityy", -400) +
                       real("sourcePositionVariancex", 40) + real("sourcePositionVariancey", 2) +
                       real("radialAcceleration", -5) + real("radialAccelVariance", 1) +
                       real("tangentialAcceleration", 7) + real("tangentialAccelerationVariance", 2) +
                       real("startParticleSize", 32) + real("startParticleSizeVariance", 4) +
                       real("finishParticleSize", -1) + real("finishParticleSizeVariance", 0) +
                       real("startColorRed", 1) + real("startColorGreen", 0.5) + real("startColorBlue", 0.25) +
                       real("startColorAlpha", 1) + real("startColorVarianceAlpha", 0.1) +
                       real("finishColorRed", 0) + real("finishColorAlpha", 0) +
                       real("finishColorVarianceBlue", 0.3) + real("rotationStart", 10) +
                       real("rotationStartVariance", 5) + real("rotationEnd", 360) + real("rotationEndVariance", 20) +
                       entry("emitterType", "<integer>0</integer>") + real("maxRadius", 100) +
                       real("maxRadiusVariance", 5) + real("minRadius", 10) + real("rotatePerSecond", 45) +
                       real("rotatePerSecondVariance", 3) + entry("blendFuncSource", "<integer>770</integer>") +
                       entry("blendFuncDestination", "<integer>1</integer>") +
                       entry("positionType", "<integer>2</integer>") + entry("rotationIsDir", "<true/>") +
                       entry("textureFileName", "<string>sparkle.png</string>") +
                       entry("textureImageData", "<string>" + texture + "</string>") +
                       entry("someFutureKey", "<array><string>ignored</string></array>");
    ParticleConfig c = engine::loadParticlePlist(write("Tool_Complete.plist", plist(body)));
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.maxParticles, 250);
    EXPECT_EQ(c.duration, -1);
    EXPECT_FLOAT_EQ(c.life, 1.5f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
    EXPECT_FLOAT_EQ(c.angle, 270);
    EXPECT_FLOAT_EQ(c.angleVar, 15);
    EXPECT_FLOAT_EQ(c.speed, 120.5f);
    EXPECT_FLOAT_EQ(c.speedVar, 10);
    EXPECT_EQ(c.gravity, engine::Vec2(3, -400));
    EXPECT_EQ(c.sourcePositionVar, engine::Vec2(40, 2));
    EXPECT_FLOAT_EQ(c.radialAccel, -5);
    EXPECT_FLOAT_EQ(c.radialAccelVar, 1);
    EXPECT_FLOAT_EQ(c.tangentialAccel, 7);
    EXPECT_FLOAT_EQ(c.tangentialAccelVar, 2);
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.startSizeVar, 4);
    EXPECT_FLOAT_EQ(c.endSize, -1);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.startColor.b, 0.25f);
    EXPECT_FLOAT_EQ(c.startColorVar.a, 0.1f);
    EXPECT_FLOAT_EQ(c.endColor.r, 0);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_FLOAT_EQ(c.endColorVar.b, 0.3f);
    EXPECT_FLOAT_EQ(c.startSpin, 10);
    EXPECT_FLOAT_EQ(c.startSpinVar, 5);
    EXPECT_FLOAT_EQ(c.endSpin, 360);
    EXPECT_FLOAT_EQ(c.endSpinVar, 20);
    EXPECT_EQ(c.emitterType, engine::EmitterType::Gravity);
    EXPECT_FLOAT_EQ(c.maxRadius, 100);
    EXPECT_FLOAT_EQ(c.minRadius, 10);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 45);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVar, 3);
    EXPECT_EQ(c.blend, engine::BlendFunc::additive());
    EXPECT_EQ(c.positionType, engine::PositionType::Grouped);
    EXPECT_TRUE(c.rotationIsDir);
    EXPECT_EQ(c.textureFileName, "sparkle.png");
    // No sparkle.png beside the plist: the embedded picture is used.
    ASSERT_TRUE(c.texture);
    ASSERT_EQ(c.texture->width, 4);
    EXPECT_EQ(c.texture->at(3, 3), 0xff00ff00u);
}

TEST_F(Plists, EnumeratedSettingsAndMissingKeysKeepSaneValues) {
    // The first case gives the emitter type as a real. The values 7 and 9 name no known setting
    // and fall back to Gravity and Free, as absent keys do.
    struct Case {
        std::string body;
        engine::EmitterType type;
        engine::PositionType position;
    } cases[] = {
        {entry("emitterType", "<real>1</real>") + entry("positionType", "<integer>1</integer>"),
         engine::EmitterType::Radius, engine::PositionType::Relative},
        {entry("emitterType", "<integer>7</integer>") + entry("positionType", "<integer>9</integer>"),
         engine::EmitterType::Gravity, engine::PositionType::Free},
        {"", engine::EmitterType::Gravity, engine::PositionType::Free},
    };
    for (const auto& c : cases) {
        ParticleConfig p = engine::parseParticlePlist(plist(entry("maxParticles", "<integer>5</integer>") + c.body), {});
        ASSERT_TRUE(p.valid);
        EXPECT_EQ(p.emitterType, c.type);
        EXPECT_EQ(p.positionType, c.position);
        EXPECT_EQ(p.blend, engine::BlendFunc::alphaPremultiplied());
        EXPECT_FALSE(p.rotationIsDir);
        // With neither a name nor data, the texture pointer is still set and points to an empty
        // picture.
        ASSERT_TRUE(p.texture);
        EXPECT_TRUE(p.texture->empty());
    }
    // Out of range and non-numbers do not leak into the emitter.
    ParticleConfig p = engine::parseParticlePlist(
        plist(entry("maxParticles", "<integer>99999999</integer>") + entry("speed", "<string>fast</string>") +
              entry("angle", "<real>nan</real>") + entry("duration", "<real>-7</real>") +
              entry("blendFuncSource", "<real>-3</real>")),
        {});
    ASSERT_TRUE(p.valid);
    // Each bad value is replaced on its own while the config stays valid: the count is capped, the
    // speed falls to 0, the angle to 90 and the duration of -7 to -1. The text nan needs care
    // because strtod accepts it as a number.
    EXPECT_EQ(p.maxParticles, engine::kMaxParticlesPerEmitter);
    EXPECT_EQ(p.speed, 0);
    EXPECT_EQ(p.angle, 90);
    EXPECT_EQ(p.duration, -1);
    EXPECT_EQ(p.blend.src, 1u);
}

TEST_F(Plists, NamedTextureNextToThePlistWinsAndUnsafeNamesAreRefused) {
    ASSERT_TRUE(engine::encodePng(dot(2, 0xffff0000u), dir_ / "dot.png"));
    // The directory must exist for sub/../dot3.png to lead to a file, so only the check on the
    // name can turn it down.
    fs::create_directories(dir_ / "sub");
    ASSERT_TRUE(engine::encodePng(dot(3, 0xff0000ffu), dir_ / "dot3.png"));  // reachable only through ".."

    ASSERT_TRUE(engine::encodePng(dot(5, 0xff000000u), dir_.parent_path() / "outside.png"));
    std::string embedded = base64(gzip(engine::encodePngMemory(dot(6, 0xffffffffu))));
    struct Case {
        std::string name;
        int expectedWidth;  // 6: fell back to the embedded picture
    } cases[] = {
        {"dot.png", 2}, {"missing.png", 6}, {"../outside.png", 6}, {"sub/../dot3.png", 6},
        {(dir_ / "dot.png").string(), 6}, {"..\\outside.png", 6}, {"", 6},
    };
    // The embedded picture is present in every case, so a width of 2 proves that the file beside
    // the plist comes first, and 6 that the name was missing, empty or refused.
    for (const auto& c : cases) {
        fs::path file = write("p.plist", plist(entry("maxParticles", "<integer>1</integer>") +
                                               entry("textureFileName", "<string>" + c.name + "</string>") +
                                               entry("textureImageData", "<string>" + embedded + "</string>")));
        ParticleConfig p = engine::loadParticlePlist(file);
        ASSERT_TRUE(p.valid) << c.name;
        EXPECT_EQ(p.texture->width, c.expectedWidth) << c.name;
    }
    EXPECT_TRUE(engine::isSafeTextureName("particles/dot.png"));
    // The dot-dot parts come after a harmless directory, so looking only at the start of the name
    // would not find them.
    EXPECT_FALSE(engine::isSafeTextureName("particles/../../dot.png"));
}

TEST_F(Plists, BadEmbeddedDataLeavesAnEmptyTexture) {
    std::vector<uint8_t> png = engine::encodePngMemory(dot(8, 0xff808080u));
    // Deflate shrinks data at most about 1032 to 1, so these 20971520 zero bytes compress to some
    // 20 KB; a check on the compressed size would not catch them.
    std::vector<uint8_t> bomb(20 * 1024 * 1024, 0);  // inflates far past the embedded-texture limit
    // Half the stream keeps the gzip header intact, so the failure comes only during inflation.
    auto cutGzip = gzip(png);
    cutGzip.resize(cutGzip.size() / 2);
    struct Case {
        const char* name;
        std::string data;
        int expectedWidth;
    } cases[] = {
        {"uncompressed png", base64(png), 8},
        {"zlib instead of gzip", [&] {
             uLongf n = compressBound(static_cast<uLong>(png.size()));
             std::vector<uint8_t> z(n);
             compress(z.data(), &n, png.data(), static_cast<uLong>(png.size()));
             z.resize(n);
             return base64(z);
         }(), 8},
        {"not base64", "@@@@!!!!", 0},
        {"truncated gzip", base64(cutGzip), 0},
        {"gzip of garbage", base64(gzip(std::vector<uint8_t>(100, 7))), 0},
        {"gzip bomb", base64(gzip(bomb)), 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        ParticleConfig p = engine::parseParticlePlist(
            plist(entry("maxParticles", "<integer>1</integer>") +
                  entry("textureImageData", "<string>" + c.data + "</string>")),
            {});
        // A bad texture does not spoil the emitter: the config stays valid and the pointer set,
        // and the picture has width 0.
        ASSERT_TRUE(p.valid) << c.name;
        ASSERT_TRUE(p.texture) << c.name;
        EXPECT_EQ(p.texture->width, c.expectedWidth) << c.name;
    }
}

TEST_F(Plists, MalformedOrMissingFilesAreInvalid) {
    std::string good = plist(entry("maxParticles", "<integer>10</integer>") + real("particleLifespan", 1));
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>maxParticles</key><integer>10</integer>",  // cut short
        "<?xml version=\"1.0\"?><root><key>maxParticles</key><integer>10</integer></root>",
        "<plist version=\"1.0\"><array><integer>10</integer></array></plist>",
        "<plist version=\"1.0\"><dict><key>speed</key><real>1</real></dict></plist>",  // no particle count
        "<plist version=\"1.0\"><dict><key>maxParticles</key></dict></plist>",          // key without value
    };
    for (const char* text : cases) {
        ParticleConfig p = engine::loadParticlePlist(write("bad.plist", text));
        EXPECT_FALSE(p.valid) << text;
        // Several of these texts give a count of 10, yet none of it may remain in an invalid
        // config.
        EXPECT_EQ(p.maxParticles, 0) << text;
    }
    EXPECT_TRUE(engine::parseParticlePlist(good, {}).valid);
    EXPECT_TRUE(engine::parseParticlePlist(good.substr(0, good.size() / 2), {}).valid == false);
    EXPECT_FALSE(engine::loadParticlePlist(dir_ / "nothing.plist").valid);
    // On Linux a directory can be opened for reading and only the read fails, so a successful open
    // proves nothing.
    EXPECT_FALSE(engine::loadParticlePlist(dir_).valid);
}
