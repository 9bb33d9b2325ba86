// asset_generator: writes the placeholder pack (pictures, particle plists, fonts) that the manifest
// lists into an output directory; sounds are made by assets/make_sounds.sh beside it.
// Usage: asset_generator --manifest assets/manifest.tsv --out DIR [--font-dir DIR] [--emoji-font FILE]
// Pictures with a glyph recipe are drawn from the colour-emoji font; without that font the pack is
// still made, with the plain named shapes and a warning.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "assets/generator/manifest.h"
#include "assets/generator/particles.h"
#include "assets/generator/picture.h"

namespace fs = std::filesystem;
using namespace assetpack;

namespace {

// A manifest becomes a tree of files here, one row at a time, shared out over a pool of threads.
// The options, the manifest, the particle texture, the label font and the output directory have to
// pass their checks, in that order, before a row is handled. The emoji font is tried once
// beforehand, and that answer decides for all threads whether they open it. Threads share the rows
// read-only, an atomic counter that deals out row numbers, and a locked error list. A row that
// fails does not stop the others, but turns the exit status to 1.
struct Options {
    fs::path manifest, out, fontDir = "/usr/share/fonts/truetype/dejavu";
    fs::path emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
};

// Options come in pairs, so the loop steps by two. With "--manifest m --out d" argc is 5 and both
// pairs are read.
bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--manifest") o.manifest = argv[i + 1];
        else if (k == "--out") o.out = argv[i + 1];
        else if (k == "--font-dir") o.fontDir = argv[i + 1];
        else if (k == "--emoji-font") o.emojiFont = argv[i + 1];
        else return false;
    }
    // A trailing option without a value makes argc even; the loop has skipped it, and this test
    // refuses it.
    return argc % 2 == 1 && !o.manifest.empty() && !o.out.empty();
}

// An empty result means success, otherwise it holds the reason, to which the caller adds the row's
// name. A directory that cannot be made is not reported as such: the write or copy after it fails
// instead.
std::string makeOne(const Row& row, const Options& opt, TextWriter& text, EmojiFont* emoji) {
    const fs::path target = opt.out / row.name;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    switch (row.kind) {
        case Kind::Picture: return writePng(target, drawPicture(row, &text, emoji));
        case Kind::Particle: {
            auto plist = particlePlist(row.detail);
            if (!plist) return "unknown particle preset '" + row.detail + "'";
            std::ofstream f(target, std::ios::binary);
            f << *plist;
            // A stream that failed to open is false here as well, so the one test also covers the
            // open.
            return f ? std::string() : "cannot write " + target.string();
        }
        case Kind::Font: {
            const fs::path src = opt.fontDir / row.detail;
            fs::copy_file(src, target, fs::copy_options::overwrite_existing, ec);
            return ec ? "cannot copy font " + src.string() + ": " + ec.message() : std::string();
        }
        default: return {};  // sounds: make_sounds.sh
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "usage: asset_generator --manifest FILE --out DIR [--font-dir DIR] [--emoji-font FILE]\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const Manifest m = readManifest(opt.manifest);
    for (const std::string& e : m.errors) std::fprintf(stderr, "%s: %s\n", opt.manifest.c_str(), e.c_str());
    if (!m.ok()) return 1;

    bool hasParticles = false;
    for (const Row& r : m.rows) hasParticles |= r.kind == Kind::Particle;
    // The plists name this texture by a fixed string, so a pack without it would hold particle
    // files pointing at nothing.
    if (hasParticles && !m.find(kParticleTexture)) {
        std::fprintf(stderr, "%s: particles point at %s, which the manifest lacks\n", opt.manifest.c_str(), kParticleTexture);
        return 1;
    }
    // A text writer without a font measures 0 and draws nothing, with no error, so a missing font
    // has to be caught here.
    const fs::path labelFont = opt.fontDir / "DejaVuSans.ttf";
    if (!fs::exists(labelFont)) {
        std::fprintf(stderr, "asset_generator: %s not found (Debian package fonts-dejavu-core)\n", labelFont.c_str());
        return 1;
    }
    bool useEmoji = false;
    {
        // The block closes this trial font before the threads open their own.
        EmojiFont probe(opt.emojiFont);
        useEmoji = probe.ok();
        size_t missing = 0;
        for (const Row& r : m.rows)
            for (const GlyphItem& g : r.glyphs)
                for (char32_t cp : g.text) missing += useEmoji && !probe.has(cp);
        if (!useEmoji)
            std::fprintf(stderr,
                         "asset_generator: warning: no colour-emoji font at %s (Debian package fonts-noto-color-emoji); "
                         "pictures keep their plain named shapes\n",
                         opt.emojiFont.c_str());
        else if (missing)
            std::fprintf(stderr, "asset_generator: warning: %zu glyphs of the manifest are not in %s and are left out\n",
                         missing, opt.emojiFont.c_str());
    }
    std::error_code ec;
    fs::create_directories(opt.out, ec);
    if (ec) {
        std::fprintf(stderr, "asset_generator: cannot create %s: %s\n", opt.out.c_str(), ec.message().c_str());
        return 1;
    }

    // Rows are independent; each worker has its own FreeType face.
    std::atomic<size_t> next{0};
    std::mutex errorsLock;
    std::vector<std::string> errors;
    auto work = [&] {
        // Measuring and drawing overwrite the size and current glyph held in a face, so a font
        // shared between threads would mix up their pictures.
        TextWriter text(labelFont);
        std::optional<EmojiFont> emoji;
        if (useEmoji) emoji.emplace(opt.emojiFont);
        // Each increment hands out a different number, so no row is done twice. A thread stops at
        // its first number past the end.
        for (size_t i = next++; i < m.rows.size(); i = next++) {
            std::string err = makeOne(m.rows[i], opt, text, emoji ? &*emoji : nullptr);
            if (!err.empty()) {
                std::lock_guard<std::mutex> lock(errorsLock);
                errors.push_back(m.rows[i].name + ": " + err);
            }
        }
    };
    // The hardware count may be 0 when it is unknown, and the outer max then still gives one
    // thread; 32 is cut to 16.
    const unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < n; ++i) workers.emplace_back(work);
    // After the joins no thread can add errors, so the list is read below without the lock.
    for (auto& w : workers) w.join();

    for (const std::string& e : errors) std::fprintf(stderr, "asset_generator: %s\n", e.c_str());
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("asset_generator: %zu manifest rows into %s in %.2f s\n", m.rows.size(), opt.out.c_str(), secs);
    return errors.empty() ? 0 : 1;
}
