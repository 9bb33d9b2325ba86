// One game at a time: the lock file is exclusive while held, free again once released, and found
// under $XDG_RUNTIME_DIR or else the data directory.
#include "platform/sdl/instance_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Checks the lock that keeps a second copy of the game from starting, and where its file goes.
// Each test gets a folder name of its own under the temp directory, and both rival attempts of the
// exclusion test come from this one process. The last test rewrites XDG_RUNTIME_DIR, which belongs
// to the whole process, so SetUp saves it and TearDown puts it back.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nursery-lock-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers only; the folder is not made here, because the first test needs it to
        // be missing.
        fs::remove_all(dir_);
        if (const char* r = std::getenv("XDG_RUNTIME_DIR")) savedRuntime_ = r;
    }
    void TearDown() override {
        // An empty string stands for a variable that was not set, so it is removed instead of
        // being set to nothing.
        if (savedRuntime_.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::string savedRuntime_;
};

TEST_F(InstanceLockTest, SecondGameIsRefusedUntilTheFirstEnds) {
    const fs::path file = dir_ / "data" / "nursery.lock";
    auto first = host::InstanceLock::acquire(file);
    ASSERT_TRUE(first) << "the missing directory is created";
    EXPECT_FALSE(host::InstanceLock::acquire(file)) << "a second game while the first runs";
    first.reset();
    EXPECT_TRUE(host::InstanceLock::acquire(file)) << "released on exit";
}

TEST_F(InstanceLockTest, UnusableLockFileIsRefusedNotFatal) {
    fs::create_directories(dir_ / "nursery.lock");  // a directory where the file should be
    EXPECT_FALSE(host::InstanceLock::acquire(dir_ / "nursery.lock"));
}

TEST_F(InstanceLockTest, LivesInTheRuntimeDirectoryWhenThereIsOne) {
    fs::create_directories(dir_ / "run");
    ::setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    EXPECT_EQ(host::InstanceLock::defaultFile(dir_ / "data"), dir_ / "run" / "nursery.lock");
    ::setenv("XDG_RUNTIME_DIR", (dir_ / "no-such-dir").c_str(), 1);
    EXPECT_EQ(host::InstanceLock::defaultFile(dir_ / "data"), dir_ / "data" / "nursery.lock");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(host::InstanceLock::defaultFile(dir_ / "data"), dir_ / "data" / "nursery.lock");
}

}  // namespace
