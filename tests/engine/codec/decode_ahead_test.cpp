// The picture cache's decoding ahead: a picture decoded on a worker is the one a synchronous
// decode gives; bad names still warn once, at first use, on the calling thread; a cache emptied
// or a cache destroyed while decodes are in flight neither hands out stale pictures nor leaks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/codec/png_decoder.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A picture whose every pixel differs, so that a wrong or shifted decode shows.
engine::Image pattern(int w, int h, uint32_t seed) {
    engine::Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) {
        const uint32_t a = (i * 7 + seed) % 256;
        const uint32_t c = (i * 13 + seed * 3) % (a + 1);  // premultiplied: no channel above alpha
        img.pixels.push_back((a << 24) | (c << 16) | ((c / 2) << 8) | (c / 3));
    }
    return img;
}

// Holds every decode on a worker until opened; counts the decodes and who made them.
class Gate {
public:
    engine::ImageDecoder decoder() {
        return [this](const fs::path& file) {
            {
                std::unique_lock lock(m_);
                ++entered_;
                cv_.notify_all();
                cv_.wait(lock, [this] { return open_ || std::this_thread::get_id() == main_; });
            }
            ++decodes;
            {
                std::lock_guard lock(m_);
                order.push_back(file.filename().string());
            }
            return engine::decodePng(file);
        };
    }
    void open() {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }
    void waitEntered(int n) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return entered_ >= n; });
    }
    std::atomic<int> decodes{0};
    std::vector<std::string> order;  // of the decodes, read once they are done

private:
    std::mutex m_;
    std::condition_variable cv_;
    int entered_ = 0;
    bool open_ = false;
    const std::thread::id main_ = std::this_thread::get_id();
};

class DecodeAhead : public ::testing::Test {
protected:
    void SetUp() override {
        write(root_.path(), "A.png", pattern(40, 30, 1));
        write(root_.path(), "B.png", pattern(17, 64, 2));
        std::ofstream(root_.path() / "Broken.png") << "not a png at all";
        write(other_.path(), "A.png", pattern(8, 8, 9));
        write(root_.path().parent_path(), outsideName(), pattern(4, 4, 5));
        cache_.setRoot(root_.path());
        cache_.setImageDecoder([](const fs::path& f) { return engine::decodePng(f); });
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove(root_.path().parent_path() / outsideName(), ec);
    }
    static void write(const fs::path& dir, const std::string& name, const engine::Image& img) {
        ASSERT_TRUE(engine::encodePng(img, dir / name));
    }
    std::string outsideName() const { return root_.path().filename().string() + "-outside.png"; }

    headless::TempDir root_, other_;
    engine::Assets cache_;
};

TEST_F(DecodeAhead, GivesThePicturesASynchronousDecodeGives) {
    engine::Assets plain;
    plain.setRoot(root_.path());
    plain.setImageDecoder([](const fs::path& f) { return engine::decodePng(f); });
    plain.setDecodeAhead(false);
    const std::vector<std::string> names = {"A.png", "B.png"};
    cache_.prefetch(names);
    plain.prefetch(names);
    EXPECT_EQ(plain.picturesAhead(), 0u) << "decoding ahead is off";
    cache_.waitForDecodes();
    EXPECT_EQ(cache_.picturesAhead(), 2u);
    for (const std::string& n : names) {
        const engine::ImagePtr ahead = cache_.image(n), now = plain.image(n);
        ASSERT_FALSE(ahead->empty()) << n;
        EXPECT_EQ(ahead->width, now->width);
        EXPECT_EQ(ahead->height, now->height);
        EXPECT_EQ(ahead->pixels, now->pixels) << n;
        EXPECT_EQ(cache_.image(n), ahead) << "cached once taken";
    }
    EXPECT_EQ(cache_.picturesAhead(), 0u);
}

TEST_F(DecodeAhead, APictureAskedForWhileDecodingIsWaitedForAndDecodedOnce) {
    Gate gate;
    cache_.setImageDecoder(gate.decoder());
    cache_.prefetch(std::vector<std::string>{"A.png"});
    gate.waitEntered(1);  // a worker holds it now
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.open();
    });
    const engine::ImagePtr img = cache_.image("A.png");
    opener.join();
    EXPECT_EQ(img->width, 40);
    EXPECT_EQ(gate.decodes.load(), 1);
    cache_.setImageDecoder({});  // the gate goes before the cache
}

// The wait a frame loop gives the workers between frames: bounded while a decode runs, done
// once none is queued or running.
TEST_F(DecodeAhead, ATimedWaitEndsAtItsTimeOrWhenTheDecodesAreDone) {
    EXPECT_TRUE(cache_.waitForDecodes(0.0)) << "nothing to wait for";
    Gate gate;
    cache_.setImageDecoder(gate.decoder());
    cache_.prefetch(std::vector<std::string>{"A.png"});
    gate.waitEntered(1);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(cache_.waitForDecodes(0.02)) << "the decode is held";
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(15));
    gate.open();
    EXPECT_TRUE(cache_.waitForDecodes(60.0));
    EXPECT_EQ(cache_.picturesAhead(), 1u) << "done and ready, not taken";
    cache_.setImageDecoder({});
}

TEST_F(DecodeAhead, TheLatestRequestIsDecodedFirst) {
    for (const char* n : {"C.png", "D.png"}) write(root_.path(), n, pattern(5, 5, 3));
    Gate gate;
    engine::Assets one(1);
    one.setRoot(root_.path());
    one.setImageDecoder(gate.decoder());
    one.prefetch(std::vector<std::string>{"A.png"});
    gate.waitEntered(1);  // the one worker is held on A
    one.prefetch(std::vector<std::string>{"B.png", "C.png"});
    one.prefetch(std::vector<std::string>{"D.png", "C.png"});  // C again: it moves up with D
    gate.open();
    one.waitForDecodes();
    EXPECT_EQ(gate.order, (std::vector<std::string>{"A.png", "D.png", "C.png", "B.png"}));
    one.setImageDecoder({});
}

TEST_F(DecodeAhead, PicturesNobodyTookAreLetGoTwoRequestsLater) {
    write(root_.path(), "C.png", pattern(5, 5, 3));
    auto ask = [&](std::vector<std::string> names) {
        cache_.prefetch(names);
        cache_.waitForDecodes();
    };
    ask({"A.png"});
    ask({"B.png"});
    EXPECT_EQ(cache_.picturesAhead(), 2u) << "the last two requests are kept";
    ask({"C.png", "B.png"});  // B named again: kept with C
    EXPECT_EQ(cache_.picturesAhead(), 2u) << "A was let go";
    ask({});
    EXPECT_EQ(cache_.picturesAhead(), 2u);
    ask({});
    EXPECT_EQ(cache_.picturesAhead(), 0u);
    EXPECT_EQ(cache_.image("A.png")->width, 40) << "decoded again when it is shown after all";
}

// Each bad name, handed ahead: nothing is said while the workers run, one warning at the first
// use and none after, as without decoding ahead.
struct BadName {
    const char* label;
    std::string name;
    const char* warning;
};

TEST_F(DecodeAhead, BadNamesWarnOnceAtFirstUseOnTheCallingThread) {
    const std::vector<BadName> cases = {
        {"missing", "Nowhere.png", "missing picture \"Nowhere.png\""},
        {"broken", "Broken.png", "unreadable picture \"Broken.png\""},
        {"unsafe", "../" + outsideName(), "refused picture name"},
    };
    for (const BadName& c : cases) {
        SCOPED_TRACE(c.label);
        cache_.clearCaches();
        testing::internal::CaptureStderr();
        cache_.prefetch(std::vector<std::string>{c.name});
        cache_.waitForDecodes();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(cache_.image(c.name)->empty());
        const std::string first = testing::internal::GetCapturedStderr();
        EXPECT_NE(first.find(c.warning), std::string::npos) << first;
        EXPECT_EQ(first.find('\n'), first.size() - 1) << "one line: " << first;
        testing::internal::CaptureStderr();
        cache_.prefetch(std::vector<std::string>{c.name});
        cache_.image(c.name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(DecodeAhead, AnEmptiedCacheThrowsAwayTheDecodesInFlight) {
    Gate gate;
    cache_.setImageDecoder(gate.decoder());
    cache_.prefetch(std::vector<std::string>{"A.png", "B.png"});
    gate.waitEntered(1);
    // A new root while the old A.png is being decoded: the old picture must not come back.
    cache_.setRoot(other_.path());
    EXPECT_EQ(cache_.picturesAhead(), 0u);
    gate.open();
    cache_.waitForDecodes();
    EXPECT_EQ(cache_.picturesAhead(), 0u);
    EXPECT_EQ(cache_.image("A.png")->width, 8) << "the new root's picture";
    EXPECT_TRUE(cache_.image("B.png")->empty()) << "not in the new root";
    cache_.setImageDecoder({});
}

TEST_F(DecodeAhead, ACacheGoesWithDecodesQueuedAndInFlight) {
    std::vector<std::string> many;
    for (int i = 0; i < 20; ++i) {
        many.push_back("P" + std::to_string(i) + ".png");
        write(root_.path(), many.back(), pattern(64, 64, i));
    }
    Gate gate;
    {
        engine::Assets local;
        local.setRoot(root_.path());
        local.setImageDecoder(gate.decoder());
        local.prefetch(many);
        gate.waitEntered(1);
        gate.open();
    }  // joins its workers: what was queued is dropped, what was decoding finishes first
    const int decoded = gate.decodes.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gate.decodes.load(), decoded) << "a decode ran after its cache was gone";
}

}  // namespace
