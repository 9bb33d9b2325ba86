// The store on disk: values survive a restart, a corrupt file reads as empty and stays untouched
// until the next flush, an unwritable place only makes flush fail, and a process killed in the
// middle of a flush leaves either the old or the new values, whole.
#include "engine/storage/file_store.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using engine::FileStore;

namespace {

class StoreDir : public ::testing::Test {
protected:
    fs::path file() const { return dir_ / FileStore::kFileName; }
    void writeFile(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
    std::string readFile() const {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    headless::TempDir tmp_;
    fs::path dir_ = tmp_.path();
};

}  // namespace

TEST_F(StoreDir, ValuesSurviveARestart) {
    const std::string awkward[] = {"", "plain", "with=equals", "two\nlines", "back\\slash\\n", "cr\r",
                                   std::string("nul\0inside", 10), "end", "nursery-store 1", "ünïcødé"};
    {
        FileStore s(dir_ / "nested" / "deeper");
        EXPECT_TRUE(s.values().empty());
        s.setBool("FIRST_TIME", true);
        s.setInt("count", -42);
        for (size_t i = 0; i < std::size(awkward); ++i) s.setString("k" + std::to_string(i) + awkward[i], awkward[i]);
        ASSERT_TRUE(s.flush());
    }
    FileStore again(dir_ / "nested" / "deeper");
    EXPECT_TRUE(again.loadedCleanly());
    EXPECT_TRUE(again.getBool("FIRST_TIME", false));
    EXPECT_EQ(again.getInt("count", 0), -42);
    for (size_t i = 0; i < std::size(awkward); ++i)
        EXPECT_EQ(again.getString("k" + std::to_string(i) + awkward[i], "?"), awkward[i]) << i;
    EXPECT_FALSE(fs::exists(again.file().string() + ".tmp"));
}

TEST_F(StoreDir, CorruptFileReadsAsEmptyAndIsKeptUntilTheNextFlush) {
    const std::string cases[] = {
        "",
        "garbage\x01\x02\xff",
        "nursery-store 1\n",                                 // cut before the trailer
        "nursery-store 1\nFIRST_TIME=tr",                    // cut mid-line
        "nursery-store 2\nFIRST_TIME=true\nend\n",           // not our version
        "nursery-store 1\nFIRST_TIME\nend\n",                // no '='
        "nursery-store 1\n=true\nend\n",                     // empty key
        "nursery-store 1\nFIRST_TIME=tr\\ue\nend\n",         // unknown escape
        "nursery-store 1\nFIRST_TIME=a=b\nend\n",            // unescaped '=' in the value
        "nursery-store 1\nFIRST_TIME=true\nend\nmore=1\n",   // text after the trailer
        "nursery-store 1\nFIRST_TIME=true\nend",             // last line without its newline
        std::string(2 * 1024 * 1024, 'x'),                   // far too big to be ours
    };
    for (const auto& text : cases) {
        writeFile(text);
        {
            FileStore s(dir_);
            EXPECT_FALSE(s.loadedCleanly()) << text.substr(0, 60);
            EXPECT_TRUE(s.values().empty()) << text.substr(0, 60);
            EXPECT_FALSE(s.getBool("FIRST_TIME", false));
        }
        EXPECT_EQ(readFile(), text);  // reading never rewrites
    }
    FileStore s(dir_);
    s.setBool("FIRST_TIME", true);
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(FileStore(dir_).getBool("FIRST_TIME", false));

    // A well-formed file with a value it does not understand still keeps its other values.
    writeFile("nursery-store 1\nFIRST_TIME=maybe\nother=1\nend\n");
    FileStore odd(dir_);
    EXPECT_TRUE(odd.loadedCleanly());
    EXPECT_FALSE(odd.getBool("FIRST_TIME", false));
    EXPECT_EQ(odd.getInt("other", 0), 1);
}

TEST_F(StoreDir, UnreadableOrUnwritablePlacesOnlyMakeFlushFail) {
    // The store file is a directory: nothing can be read, and nothing can replace it.
    fs::create_directories(file());
    FileStore s(dir_);
    EXPECT_TRUE(s.values().empty());
    s.setBool("FIRST_TIME", true);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(s.getBool("FIRST_TIME", false));  // still there in memory
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));

    // The data directory lies below a regular file (root ignores permission bits, this it cannot).
    std::ofstream(dir_ / "plain-file") << "x";
    FileStore blocked(dir_ / "plain-file" / "nursery");
    blocked.setInt("n", 1);
    // A parent hears once that the settings will not be kept, not at every change.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(blocked.flush());
    EXPECT_FALSE(blocked.flush());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(blocked.getInt("n", 0), 1);
    const std::string warning = "warning: settings: cannot save them in " + (dir_ / "plain-file" / "nursery").string();
    EXPECT_EQ(said.find(warning), 0u) << said;
    EXPECT_EQ(said.find(warning, 1), std::string::npos) << said;
}

TEST_F(StoreDir, KilledDuringAFlushLeavesOldOrNewValuesWhole) {
    struct Case {
        FileStore::FlushStep killAt;
        bool expectNew;
    } cases[] = {{FileStore::FlushStep::TempOpened, false},
                 {FileStore::FlushStep::HalfWritten, false},
                 {FileStore::FlushStep::TempSynced, false},
                 {FileStore::FlushStep::Renamed, true}};
    for (auto [killAt, expectNew] : cases) {
        fs::remove_all(dir_);
        {
            FileStore old(dir_);
            old.setString("a", std::string(5000, 'o'));  // long enough that half a write is visible
            old.setInt("generation", 1);
            ASSERT_TRUE(old.flush());
        }
        const std::string before = readFile();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            FileStore s(dir_);
            s.setString("a", std::string(7000, 'n'));
            s.setInt("generation", 2);
            s.setFlushHook([killAt = killAt](FileStore::FlushStep at) {
                if (at == killAt) raise(SIGKILL);
            });
            s.flush();
            _exit(3);  // not reached: the hook kills the process
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << static_cast<int>(killAt);

        FileStore after(dir_);
        ASSERT_TRUE(after.loadedCleanly()) << static_cast<int>(killAt);
        EXPECT_EQ(after.getInt("generation", 0), expectNew ? 2 : 1) << static_cast<int>(killAt);
        EXPECT_EQ(after.getString("a", ""), std::string(expectNew ? 7000 : 5000, expectNew ? 'n' : 'o'));
        if (!expectNew) {
            EXPECT_EQ(readFile(), before);
        }
        // The half-written leftover does not stop the next flush.
        after.setInt("generation", 3);
        ASSERT_TRUE(after.flush());
        EXPECT_EQ(FileStore(dir_).getInt("generation", 0), 3);
    }
}

TEST(StoreText, FormatAndParseAreInverse) {
    std::map<std::string, std::string> values = {
        {"FIRST_TIME", "true"}, {"k=ey\n", "v\\a=l\r\n"}, {"empty", ""}, {std::string("\0", 1), "x"}};
    auto parsed = engine::parseStoreText(engine::formatStoreText(values));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, values);
    EXPECT_EQ(engine::formatStoreText({}), "nursery-store 1\nend\n");
    EXPECT_TRUE(engine::parseStoreText("nursery-store 1\nend\n")->empty());
}

TEST(StoreDirectory, FollowsTheDataHomeOfTheUser) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    setenv("HOME", "/home/child", 1);
    EXPECT_EQ(FileStore::defaultDirectory(), fs::path("/tmp/xdg-data/nursery"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(FileStore::defaultDirectory(), fs::path("/home/child/.local/share/nursery"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FileStore::defaultDirectory(), fs::path("/home/child/.local/share/nursery"));
    // Without HOME the account's own home, never the working folder.
    unsetenv("HOME");
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(FileStore::defaultDirectory(), fs::path(pw->pw_dir) / ".local" / "share" / "nursery");
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
}
