// The asset root: safe name resolution, decode-once caches, one warning per missing file.
#include "engine/assets/assets.h"

#include <algorithm>
#include <chrono>
#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif
#include <system_error>

#include "engine/assets/font.h"
#include "engine/base/log.h"

namespace engine {

Assets& assets() {
    static Assets a;
    return a;
}

void Assets::setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    clearCaches();
}

bool Assets::isSafeName(const std::string& name) {
    if (name.empty() || name.size() > 512) return false;
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    std::filesystem::path p(name);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

std::optional<std::filesystem::path> Assets::resolve(const std::string& name) const {
    if (!isSafeName(name) || root_.empty()) return std::nullopt;
    std::filesystem::path file = root_ / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

void Assets::warnOnce(const std::string& what, const std::string& name) {
    if (warned_.insert(what + ":" + name).second) warn("%s \"%s\"", what.c_str(), name.c_str());
}

ImagePtr Assets::decodeFile(const std::filesystem::path& file) const {
    return imageDecoder_ && *imageDecoder_ ? (*imageDecoder_)(file) : nullptr;
}

ImagePtr Assets::image(const std::string& name) {
    static const ImagePtr kEmpty = std::make_shared<Image>();
    if (name.empty()) return kEmpty;
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    // A picture decoded ahead goes through the same checks as one decoded now, so that a file
    // gone since, and every warning, come out here and now as they would have.
    std::optional<ImagePtr> ahead = takeAhead(name);
    ImagePtr img;
    if (!isSafeName(name)) {
        warnOnce("refused picture name", name);
    } else if (auto file = resolve(name)) {
        img = ahead ? *ahead : decodeFile(*file);
        if (!img || img->empty()) warnOnce("unreadable picture", name);
    } else {
        warnOnce("missing picture", name);
    }
    if (!img) img = kEmpty;
    images_[name] = img;
    return img;
}

// ---- decoding ahead -------------------------------------------------------------------------------

Assets::~Assets() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropQueued();
    }
    work_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void Assets::dropQueued() {
    for (const std::string& name : queue_) {
        auto it = ahead_.find(name);
        if (it != ahead_.end() && it->second.state == AheadState::Queued) ahead_.erase(it);
    }
    queue_.clear();
}

namespace {

// The cores this process may run on (fewer than the machine's under taskset or a container).
unsigned usableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void Assets::startWorkers() {
    if (!workers_.empty()) return;
    // One core fewer than there are, a few at most: a screen's pictures are a few dozen files,
    // and the frame loop and the compositor's band threads want the other cores.
    const unsigned cores = usableCores();
    const unsigned n = workerCount_ > 0 ? workerCount_ : std::clamp(cores - 1, 1u, 3u);
    // Sharing the only core with the frame loop, the worker takes what time the loop leaves
    // between frames rather than a share of each frame.
    const bool yieldToFrames = cores == 1;
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this, yieldToFrames] { workerLoop(yieldToFrames); });
}

void Assets::workerLoop(bool yieldToFrames) {
#ifdef __linux__
    if (yieldToFrames) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#else
    (void)yieldToFrames;
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const std::string name = std::move(queue_.front());
        queue_.pop_front();
        auto it = ahead_.find(name);
        if (it == ahead_.end() || it->second.state != AheadState::Queued) {  // taken back meanwhile
            done_.notify_all();
            continue;
        }
        it->second.state = AheadState::Decoding;
        const std::filesystem::path file = it->second.file;
        const std::shared_ptr<const ImageDecoder> decoder = imageDecoder_;
        const uint64_t generation = generation_;
        ++decoding_;
        lock.unlock();
        ImagePtr img;
        bool present = true;
        try {
            std::error_code ec;
            present = std::filesystem::is_regular_file(file, ec);
            if (present && decoder && *decoder) img = (*decoder)(file);
        } catch (...) {
            img = nullptr;  // seen as an unreadable picture at first use
        }
        lock.lock();
        --decoding_;
        if (generation == generation_) {
            auto done = ahead_.find(name);
            if (done != ahead_.end() && done->second.state == AheadState::Decoding) {
                if (!present) {
                    ahead_.erase(done);  // image() finds it missing and warns, as without decoding ahead
                } else {
                    done->second.image = std::move(img);
                    done->second.state = AheadState::Ready;
                }
            }
        }
        done_.notify_all();
    }
}

void Assets::prefetch(std::span<const std::string> names) {
    if (!decodeAhead_) return;
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    const uint64_t request = ++requests_;
    // The latest request is the most urgent (the screen that opens next): its names go to the
    // front of the queue, in their order, ahead of what earlier requests left waiting.
    std::vector<std::string> batch;
    for (const std::string& name : names) {
        if (name.empty() || images_.count(name)) continue;
        if (auto it = ahead_.find(name); it != ahead_.end()) {
            it->second.request = request;
            if (it->second.state != AheadState::Queued || std::find(batch.begin(), batch.end(), name) != batch.end())
                continue;
            std::erase(queue_, name);
            batch.push_back(name);
            continue;
        }
        // Unsafe names are left to image(), which warns about them when they are used; whether
        // the file is there is asked on the worker (a look-up of the file system per name cost the
        // frame that opens a screen most of its set-up), which drops a missing one the same way.
        if (!isSafeName(name) || root_.empty()) continue;
        ahead_[name] = Ahead{AheadState::Queued, root_ / name, nullptr, request};
        batch.push_back(name);
    }
    // What was asked for two requests ago or earlier and not shown since (clothes not picked,
    // popups not opened, the activity the child left) is let go: a screen ahead and the one
    // showing are kept, not every picture ever named. Asked for again, such a picture is decoded
    // again; nothing else tells.
    std::unordered_set<std::string> dropped;
    for (auto it = ahead_.begin(); it != ahead_.end();) {
        if (it->second.request + 1 < request && it->second.state != AheadState::Decoding) {
            if (it->second.state == AheadState::Queued) dropped.insert(it->first);
            it = ahead_.erase(it);
        } else {
            ++it;
        }
    }
    if (!dropped.empty()) std::erase_if(queue_, [&](const std::string& n) { return dropped.count(n) > 0; });
    if (batch.empty()) return;
    queue_.insert(queue_.begin(), batch.begin(), batch.end());
    startWorkers();
    work_.notify_all();
}

void Assets::prefetch(std::span<const char* const> names) {
    if (!decodeAhead_) return;
    std::vector<std::string> copy;
    copy.reserve(names.size());
    for (const char* n : names)
        if (n) copy.emplace_back(n);
    prefetch(std::span<const std::string>(copy));
}

std::optional<ImagePtr> Assets::takeAhead(const std::string& name) {
    std::unique_lock lock(mutex_);
    auto it = ahead_.find(name);
    if (it == ahead_.end()) return std::nullopt;
    if (it->second.state == AheadState::Queued) {
        // Nobody has started it: decoding it here is quicker than waiting behind the others.
        ahead_.erase(it);
        std::erase(queue_, name);
        return std::nullopt;
    }
    done_.wait(lock, [&] {
        auto w = ahead_.find(name);
        return w == ahead_.end() || w->second.state != AheadState::Decoding;
    });
    it = ahead_.find(name);
    if (it == ahead_.end()) return std::nullopt;
    ImagePtr img = std::move(it->second.image);
    ahead_.erase(it);
    return img;
}

void Assets::setDecodeAhead(bool on) {
    decodeAhead_ = on;
    if (on) return;
    {
        std::lock_guard lock(mutex_);
        dropQueued();
    }
    done_.notify_all();
}

size_t Assets::picturesAhead() const {
    std::lock_guard lock(mutex_);
    return ahead_.size();
}

void Assets::waitForDecodes() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return decoding_ == 0 && queue_.empty(); });
}

bool Assets::waitForDecodes(double seconds) {
    std::unique_lock lock(mutex_);
    const auto idle = [this] { return decoding_ == 0 && queue_.empty(); };
    if (!(seconds > 0)) return idle();
    return done_.wait_for(lock, std::chrono::duration<double>(std::min(seconds, 3600.0)), idle);
}

void Assets::setImageDecoder(ImageDecoder d) {
    std::unique_lock lock(mutex_);
    dropQueued();
    done_.wait(lock, [this] { return decoding_ == 0; });
    imageDecoder_ = d ? std::make_shared<const ImageDecoder>(std::move(d)) : nullptr;
}

std::shared_ptr<const ParticleConfig> Assets::particle(const std::string& name) {
    auto it = particles_.find(name);
    if (it != particles_.end()) return it->second;
    auto cfg = std::make_shared<ParticleConfig>();
    if (auto file = resolve(name)) {
        if (particleLoader_) *cfg = particleLoader_(*file);
        if (!cfg->valid) warnOnce("unreadable particle file", name);
    } else {
        warnOnce("missing particle file", name);
    }
    particles_[name] = cfg;
    return cfg;
}

void Assets::clearCaches() {
    {
        std::lock_guard lock(mutex_);
        dropQueued();
        ahead_.clear();
        ++generation_;
    }
    done_.notify_all();
    images_.clear();
    particles_.clear();
    warned_.clear();
}

namespace {
std::unique_ptr<FontRenderer>& fontSlot() {
    static std::unique_ptr<FontRenderer> f;
    return f;
}
}  // namespace

FontRenderer* fontRenderer() { return fontSlot().get(); }
void setFontRenderer(std::unique_ptr<FontRenderer> r) { fontSlot() = std::move(r); }

}  // namespace engine
