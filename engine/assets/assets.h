// The asset root and its caches. Files are found by their fixed names under one root directory;
// a name that would leave the root (absolute, "..") is refused. A missing or broken file gives an
// empty image / invalid particle config, a one-time warning on stderr, and play goes on.
//
// Pictures can be decoded ahead: a screen about to open hands its names to prefetch(), worker
// threads decode them, and image() then finds them ready (or waits for the one being decoded, or
// decodes a name nobody has started itself). Everything a run can see stays on the calling
// thread and in today's order: the checks of the name and the file, the warnings, the cache.
// The workers only turn files into pixels with the same decoder, so the pictures are the same.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/particle_config.h"
#include "engine/base/image.h"

namespace engine {

// Decoders are installed by the services library (PNG, plist); the core works without them.
using ImageDecoder = std::function<ImagePtr(const std::filesystem::path& file)>;
using ParticleLoader = std::function<ParticleConfig(const std::filesystem::path& file)>;

class Assets {
public:
    // `workers`: the threads that decode ahead (0: a few, by the machine's cores).
    explicit Assets(unsigned workers = 0) : workerCount_(workers) {}
    ~Assets();  // lets the decodes in flight finish and joins the workers
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    void setRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // The file for an asset name, or nothing when the name is unsafe or the file does not exist.
    std::optional<std::filesystem::path> resolve(const std::string& name) const;
    static bool isSafeName(const std::string& name);

    // Cached: each file is decoded once. Never null; empty on failure.
    ImagePtr image(const std::string& name);
    std::shared_ptr<const ParticleConfig> particle(const std::string& name);

    // Starts decoding these pictures on the workers, in the order given and before whatever
    // earlier calls left queued (the latest screen asked for is the one that opens next). Names
    // already cached or being decoded are left alone, and so are unsafe names; a missing file is
    // found missing on a worker and dropped. Their warnings come from image() at first use,
    // exactly as without decoding ahead. The calling thread asks nothing of the disk. Pictures
    // not taken by image() by the time of the call after next are let go. Does nothing while
    // decoding ahead is off.
    void prefetch(std::span<const std::string> names);
    void prefetch(std::span<const char* const> names);
    // On by default; off makes prefetch() a no-op (what the benchmarks and --no-decode-ahead
    // measure against). Turning it off also drops what was queued.
    void setDecodeAhead(bool on);
    bool decodeAhead() const { return decodeAhead_; }
    // Pictures handed to prefetch() that image() has not taken yet (queued, decoding or ready).
    size_t picturesAhead() const;
    // Blocks until no decode is queued or running (the finished ones stay ready).
    void waitForDecodes();
    // The same for at most `seconds`; true when none is left queued or running.
    bool waitForDecodes(double seconds);

    // Replacing the decoder waits for the decodes in flight and drops the queued ones first, so
    // that the old decoder is never called once this returns.
    void setImageDecoder(ImageDecoder d);
    void setParticleLoader(ParticleLoader l) { particleLoader_ = std::move(l); }
    // Empties the caches and forgets the warnings. Decodes in flight are let run and their
    // pictures thrown away; the queued ones are dropped.
    void clearCaches();

    // One warning per name and kind on stderr.
    void warnOnce(const std::string& what, const std::string& name);

private:
    enum class AheadState { Queued, Decoding, Ready };
    struct Ahead {
        AheadState state = AheadState::Queued;
        std::filesystem::path file;
        ImagePtr image;  // when Ready; null when the decoder gave nothing
        uint64_t request = 0;  // the prefetch() that last named it
    };

    ImagePtr decodeFile(const std::filesystem::path& file) const;
    // What prefetch() made of `name`, if anything: the decoded picture (maybe null or empty).
    // Takes a queued name back and decodes it here; waits for one being decoded.
    std::optional<ImagePtr> takeAhead(const std::string& name);
    void startWorkers();   // with mutex_ held
    void workerLoop(bool yieldToFrames);
    void dropQueued();     // with mutex_ held

    std::filesystem::path root_;
    std::shared_ptr<const ImageDecoder> imageDecoder_;
    ParticleLoader particleLoader_;
    std::unordered_map<std::string, ImagePtr> images_;
    std::unordered_map<std::string, std::shared_ptr<const ParticleConfig>> particles_;
    std::unordered_set<std::string> warned_;
    bool decodeAhead_ = true;
    unsigned workerCount_ = 0;

    // Shared with the workers, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable work_;   // a name was queued, or the workers must stop
    std::condition_variable done_;   // a decode finished
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Ahead> ahead_;
    uint64_t generation_ = 0;        // bumped by clearCaches: older results are thrown away
    uint64_t requests_ = 0;          // prefetch() calls so far
    int decoding_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

Assets& assets();

}  // namespace engine
