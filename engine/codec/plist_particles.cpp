// Reads particle-designer property lists with pugixml. Numbers may come as <real>, <integer>,
// <string> or <true/>/<false/>; unknown keys are ignored. The texture is the named file next to the
// plist when it decodes, otherwise the embedded, gzip'd and base64'd PNG data.
#include "engine/codec/plist_particles.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "engine/codec/png_decoder.h"

namespace engine {
namespace {

// A plist bigger than this is not a particle definition.
constexpr uintmax_t kMaxPlistBytes = uintmax_t{32} * 1024 * 1024;

// Returns a view into the caller's buffer, so the result lives only as long as that text; a string
// of nothing but whitespace gives an empty view.
std::string_view trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// One plist value in both readings. The number is absent when the element is of another type or
// its text is not a complete finite number; the text is kept untrimmed, which is how names and
// base64 data reach the parser.
struct Value {
    std::optional<double> number;
    std::string text;
};

Value readValue(const pugi::xml_node& node) {
    Value v;
    std::string_view name = node.name();
    if (name == "true") v.number = 1;
    else if (name == "false") v.number = 0;
    else if (name == "real" || name == "integer" || name == "string") {
        v.text = node.child_value();
        std::string_view t = trim(v.text);
        // std::from_chars accepts a leading minus but not a plus, so "+1.5" would otherwise fail
        // to parse.
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        double d = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
        // The whole text must be consumed: "12" becomes a number while "12px" leaves it absent.
        // The finite check is needed because from_chars also accepts "inf" and "nan".
        if (ec == std::errc() && end == t.data() + t.size() && std::isfinite(d)) v.number = d;
    }
    return v;
}

using Dict = std::unordered_map<std::string, Value>;

// Typed lookups over the parsed dictionary. It keeps only a reference, so the Dict must outlive
// the Reader.
class Reader {
public:
    explicit Reader(const Dict& d) : d_(d) {}
    // Leaves the output untouched when the key is missing or not numeric, so whatever the caller
    // put there beforehand acts as the default.
    void num(const char* key, float& out) const {
        auto it = d_.find(key);
        if (it != d_.end() && it->second.number) {
            // Clamp to a range a float holds, so that hostile numbers stay finite.
            out = static_cast<float>(std::clamp(*it->second.number, -1e30, 1e30));
        }
    }
    // First key present wins (two spellings exist for some keys).
    void num(const char* key, const char* alternative, float& out) const {
        // Presence decides, not readability: if the first spelling exists with unreadable text,
        // the alternative is not tried and the default stays.
        if (has(key)) num(key, out);
        else num(alternative, out);
    }
    bool has(const char* key) const { return d_.find(key) != d_.end(); }
    std::string text(const char* key) const {
        auto it = d_.find(key);
        return it == d_.end() ? std::string() : it->second.text;
    }

private:
    const Dict& d_;
};

// Appends the channel name to the prefix, so "startColor" reads "startColorRed" and
// "startColorVariance" reads "startColorVarianceRed". Channels that are absent keep their current
// value.
void readColor(const Reader& r, const std::string& prefix, Color4F& c) {
    r.num((prefix + "Red").c_str(), c.r);
    r.num((prefix + "Green").c_str(), c.g);
    r.num((prefix + "Blue").c_str(), c.b);
    r.num((prefix + "Alpha").c_str(), c.a);
}

// Turns the base64 text into a picture, or returns null on any failure so that the caller can put
// its own empty image in place.
ImagePtr embeddedTexture(const std::string& base64) {
    std::vector<uint8_t> packed, png;
    if (!decodeBase64(base64, packed, kMaxEmbeddedTextureBytes)) return nullptr;
    static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
    if (packed.size() >= 4 && std::equal(kPngSignature, kPngSignature + 4, packed.begin())) {
        png = std::move(packed);  // some tools embed the PNG without compressing it again
    } else if (!inflateBounded(packed, png, kMaxEmbeddedTextureBytes)) {
        return nullptr;
    }
    // The decoder reports failure with an empty image and not with null, hence the dereference
    // without a check.
    ImagePtr img = decodePngMemory(png);
    return img->empty() ? nullptr : img;
}

bool readFile(const std::filesystem::path& file, std::string& out) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxPlistBytes) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    // Keeps only the bytes really read, in case the file became shorter after its size was taken.
    out.resize(static_cast<size_t>(in.gcount()));
    return true;
}

}  // namespace

bool isSafeTextureName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    // Checks the name one segment at a time, so "fx/../a.png" is refused for its middle segment
    // while "a..b.png" passes, since its dots are only part of a name.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Gathers six bits per character and emits a byte as soon as eight are there. Padding is optional
// and its length is not checked; leftover bits at the end are dropped, and input that yields no
// byte counts as failure.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    bool padded = false;
    for (char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else if (ch == '=') { padded = true; continue; }
        else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        else return false;
        if (padded) return false;  // data after padding
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            // For "TWFu": T (19) and W (22) make 12 bits with value 1238; the top eight give 77
            // ('M') and the low four, 6, stay in acc for the next character. The mask keeps bits
            // already emitted from piling up.
            bits -= 8;
            if (out.size() >= maxBytes) return false;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    return !out.empty();
}

// Inflates through a fixed stack buffer, so memory grows with the data really produced and not
// with a size the input claims.
bool inflateBounded(std::span<const uint8_t> in, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    if (in.empty()) return false;
    z_stream zs{};
    // 15 + 32: accept both gzip and zlib headers.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(std::min<size_t>(in.size(), UINT32_MAX));
    uint8_t chunk[16384];
    int rc = Z_OK;
    bool ok = true;
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Anything but progress or a proper end of stream is fatal, including a request for a
        // preset dictionary. The loop leaves by break and not by return so that inflateEnd still
        // releases the zlib state.
        if (rc != Z_OK && rc != Z_STREAM_END) { ok = false; break; }
        size_t produced = sizeof chunk - zs.avail_out;
        // Tested before the append, so the output never grows past maxBytes; a result of exactly
        // maxBytes is still accepted.
        if (out.size() + produced > maxBytes) { ok = false; break; }
        out.insert(out.end(), chunk, chunk + produced);
        if (rc == Z_OK && produced == 0 && zs.avail_in == 0) { ok = false; break; }  // truncated
    }
    inflateEnd(&zs);
    // A failed run must not leave a partly inflated picture behind for the caller.
    if (!ok) out.clear();
    return ok && !out.empty();
}

ParticleConfig parseParticlePlist(std::string_view xml, const std::filesystem::path& dirForTexture) {
    ParticleConfig config;  // invalid until the file proves to be a particle definition
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8)) return config;
    // Accepts the usual plist root as well as a bare dict at the top of the document.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) return config;

    Dict values;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        // A key followed directly by another key has no value and is skipped, so the pairs after
        // it stay aligned. For a repeated key the last value wins.
        if (!value || std::string_view(value.name()) == "key") continue;
        values[key.child_value()] = readValue(value);
    }
    Reader r(values);
    // This key is the mark of a particle definition; without it the config goes back still
    // invalid.
    if (!r.has("maxParticles")) return config;

    float f = 0;
    r.num("maxParticles", f);
    // Clamped while still a float, because converting an out-of-range float such as 1e30 to int is
    // undefined. 25000 becomes 10000 and -5 becomes 0.
    config.maxParticles = static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(kMaxParticlesPerEmitter)));
    r.num("duration", config.duration);
    // Folds every negative duration, such as -0.5, onto the single value -1.
    if (config.duration < 0) config.duration = -1;
    r.num("particleLifespan", config.life);
    r.num("particleLifespanVariance", config.lifeVar);
    r.num("angle", config.angle);
    r.num("angleVariance", config.angleVar);
    r.num("speed", config.speed);
    r.num("speedVariance", config.speedVar);
    r.num("gravityx", config.gravity.x);
    r.num("gravityy", config.gravity.y);
    r.num("sourcePositionx", config.sourcePosition.x);
    r.num("sourcePositiony", config.sourcePosition.y);
    r.num("sourcePositionVariancex", config.sourcePositionVar.x);
    r.num("sourcePositionVariancey", config.sourcePositionVar.y);
    r.num("radialAcceleration", config.radialAccel);
    r.num("radialAccelVariance", "radialAccelerationVariance", config.radialAccelVar);
    r.num("tangentialAcceleration", config.tangentialAccel);
    r.num("tangentialAccelVariance", "tangentialAccelerationVariance", config.tangentialAccelVar);
    r.num("startParticleSize", config.startSize);
    r.num("startParticleSizeVariance", config.startSizeVar);
    r.num("finishParticleSize", config.endSize);
    r.num("finishParticleSizeVariance", config.endSizeVar);
    readColor(r, "startColor", config.startColor);
    readColor(r, "startColorVariance", config.startColorVar);
    readColor(r, "finishColor", config.endColor);
    readColor(r, "finishColorVariance", config.endColorVar);
    r.num("rotationStart", config.startSpin);
    r.num("rotationStartVariance", config.startSpinVar);
    r.num("rotationEnd", config.endSpin);
    r.num("rotationEndVariance", config.endSpinVar);
    r.num("maxRadius", config.maxRadius);
    r.num("maxRadiusVariance", config.maxRadiusVar);
    r.num("minRadius", config.minRadius);
    r.num("minRadiusVariance", config.minRadiusVar);
    r.num("rotatePerSecond", config.rotatePerSecond);
    r.num("rotatePerSecondVariance", config.rotatePerSecondVar);

    // The reset matters because num leaves f alone when a key is missing: with maxParticles 1 and
    // no emitterType, the stale 1 would select Radius.
    f = 0;
    r.num("emitterType", f);
    config.emitterType = f == 1 ? EmitterType::Radius : EmitterType::Gravity;
    f = 0;
    r.num("positionType", f);
    // Values other than 1 and 2, and a missing key, mean Free.
    config.positionType = f == 1 ? PositionType::Relative : f == 2 ? PositionType::Grouped : PositionType::Free;
    f = 0;
    r.num("rotationIsDir", f);
    config.rotationIsDir = f != 0;

    // Seeded with the config's current factors, so an absent key passes through the check below
    // and comes back as the default.
    float src = static_cast<float>(config.blend.src), dst = static_cast<float>(config.blend.dst);
    r.num("blendFuncSource", src);
    r.num("blendFuncDestination", dst);
    // GL blend factors are small enumerants; anything else falls back to the default blend.
    auto factor = [](float v, unsigned fallback) {
        // The range test comes before the cast, which would be undefined for negative or huge
        // floats; fractions such as 770.5 fail the floor test.
        return v >= 0 && v <= 0x8004 && v == std::floor(v) ? static_cast<unsigned>(v) : fallback;
    };
    config.blend.src = factor(src, config.blend.src);
    config.blend.dst = factor(dst, config.blend.dst);

    config.textureFileName = r.text("textureFileName");
    if (!dirForTexture.empty() && isSafeTextureName(config.textureFileName)) {
        ImagePtr named = decodePng(dirForTexture / config.textureFileName);
        // The texture is set only by a picture that decoded, so a missing or broken file leads on
        // to the embedded data below.
        if (!named->empty()) config.texture = named;
    }
    if (!config.texture && r.has("textureImageData")) config.texture = embeddedTexture(r.text("textureImageData"));
    // A valid config thus always carries a texture pointer, if only to an empty image.
    if (!config.texture) config.texture = std::make_shared<const Image>();

    config.valid = true;
    return config;
}

ParticleConfig loadParticlePlist(const std::filesystem::path& file) {
    std::string xml;
    if (!readFile(file, xml)) return ParticleConfig{};
    std::filesystem::path dir = file.parent_path();
    // A bare file name has an empty parent path, which parseParticlePlist would take as a request
    // to skip named textures.
    if (dir.empty()) dir = ".";
    return parseParticlePlist(xml, dir);
}

}  // namespace engine
