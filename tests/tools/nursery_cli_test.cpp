// The nursery program run as a child would start it from a shell: exit codes 0/1/2, messages that
// name the line, scripts from standard input, and a trace file whose every line is JSON.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/json_check.h"
#include "tests/support/temp_dir.h"

namespace {

// Starts the built program through the shell and checks what a caller can observe: its exit code,
// its standard error and the files it leaves behind. A test first writes its scripts into the
// fixture's temp directory, then run() starts the program from inside that directory, and slurp()
// reads back the captured messages, traces or nothing at all. Because the program's working
// directory is the temp directory, relative names in the arguments resolve there. Scripts have to
// be written before the run that names them.
struct Outcome {
    int code = -1;
    std::string err;  // standard error
};

// googletest builds a new fixture for each TEST_F, so every test begins with an empty directory.
// Several runs within one test share it, and a later run finds the files of the earlier ones.
class NurseryProgram : public ::testing::Test {
protected:
    // Runs the program with `args` (shell words), optional standard input, in a temp dir.
    Outcome run(const std::string& args, const std::string& input = {}) {
        const std::string in = (dir.path() / "stdin.txt").string(), err = (dir.path() / "stderr.txt").string();
        // The temporary stream is closed at the end of this statement, so the input is on disk
        // before the shell opens it.
        std::ofstream(in) << input;
        // No config file of the machine's user, unless the case names one.
        const std::string config = args.find("--config ") == std::string::npos ? " --no-config " : " ";
        // The paths are quoted but `args` is not, so the shell splits it into words; an argument
        // with a space in it would need its own quotes.
        const std::string cmd = "cd '" + dir.str() + "' && '" NURSERY_PROGRAM "'" + config + args + " <'" + in +
                                "' >/dev/null 2>'" + err + "'";
        const int status = std::system(cmd.c_str());
        Outcome r;
        // system() returns a wait status, not the exit code: on Linux exit code 2 arrives as 512.
        // When the program dies by a signal the shell usually exits with 128 plus the signal
        // number, which no case expects either.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = slurp(err);
        return r;
    }
    // Returns the bare name, which is enough for the command line because run() changes into the
    // directory first.
    std::string script(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / name) << text;
        return name;
    }
    // A file that cannot be opened reads as "", so a caller that compares two files must also
    // check that they are not empty.
    std::string slurp(const std::string& file) {
        std::ifstream f(file);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The trace has the same name in every run, so trace.jsonl holds the latest run that opened
    // it.
    std::string headless(const std::string& scriptFile) {
        return "--headless --script " + scriptFile + " --trace trace.jsonl --data-dir data";
    }
    // The method above shares its name with the namespace, but a name before :: is looked up
    // without regard to functions, so this still finds the namespace.
    headless::TempDir dir;
};

TEST_F(NurseryProgram, ExitCodes) {
    struct Case {
        std::string args;
        std::string input;
        int code;
        std::string message;  // a piece of standard error ("" = don't care)
    };
    script("good.script", "wait 0.5\nexpect-scene ZUB_Main_Screen\n");
    script("wrong_scene.script", "wait 0.5\n\n# the chooser is not open yet\nexpect-scene ZUB_Level_Screen\n");
    script("bad_line.script", "wait 0.5\ntap 10\n");
    script("missing_picture.script", "wait 0.5\ntap @Nothing_Here.png\n");
    // Codes tell the outcomes apart: 1 for a script that started and failed at a line, 2 for
    // arguments or files that stop the run from being done as asked.
    const std::vector<Case> cases = {
        {"--help", "", 0, ""},
        {"--version", "", 0, ""},
        {headless("good.script"), "", 0, ""},
        {"--headless --script - --data-dir data", "wait 0.2\nexpect-scene ZUB_Main_Screen\n", 0, ""},
        {headless("wrong_scene.script"), "", 1, "line 4: expect-scene ZUB_Level_Screen: the running scene is ZUB_Main_Screen"},
        {headless("bad_line.script"), "", 1, "line 2: tap: point 10 needs a Y"},
        {headless("missing_picture.script"), "", 1, "line 2"},
        {"--headless --script - --data-dir data", "wait 1\nexpect-scene Nope\n", 1, "<stdin>: line 2"},
        {headless("no_such.script"), "", 2, "cannot read the script"},
        {"--headless", "", 2, "--headless needs --script"},
        {"--frobnicate", "", 2, "unknown option --frobnicate"},
        {"--headless --script good.script --seed x", "", 2, "--seed must be"},
        // Files the game cannot use say which and why, with exit code 2.
        {"--assets /nonexistent " + headless("good.script"), "", 2, "--assets /nonexistent does not exist"},
        {"--assets good.script " + headless("good.script"), "", 2, "is not a folder"},
        {"--assets empty " + headless("good.script"), "", 2, "holds none of the game's files"},
        {"--banner-height 5000 " + headless("good.script"), "", 2, "must be lower than the frame (1024 px high)"},
        {"--config empty " + headless("good.script"), "", 2, "is a directory"},
        {"--headless --script empty --data-dir data", "", 2, "is a directory; --script needs a file"},
        {"--headless --script - --data-dir data", "", 2, "the script is empty"},
        {"--headless --script - --data-dir data", "# only a comment\n\n", 2, "the script is empty"},
        {"--headless --script good.script --trace empty", "", 2, "is a directory; --trace needs a file"},
        {"--headless --script good.script --trace /dev/full", "", 2, "to its end"},
        {"--autoplay --trace /dev/full", "", 2, "to its end"},
    };
    // The cases use this one directory as assets, config, script and trace, so it must exist
    // before the loop; otherwise they would meet the error for a missing path instead.
    std::filesystem::create_directories(dir.path() / "empty");
    for (const Case& c : cases) {
        Outcome r = run(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        if (!c.message.empty()) {
            // The message is looked for anywhere in standard error, so a prefix or further lines
            // do not matter. Both checks are non-fatal, and the remaining cases still run.
            EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        }
    }
}

TEST_F(NurseryProgram, TraceFileIsValidJsonLinesFromLaunchToTheChooser) {
    script("chooser.script", "wait 2.5\ntap @ZUB_MS_Play.png\nwait 3\ndump\nexpect-scene ZUB_Level_Screen\n");
    Outcome r = run(headless("chooser.script") + " --seed 3 --banner-height 90");
    // A failed run stops the test here, since its trace would only add misleading failures below.
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream trace(slurp((dir.path() / "trace.jsonl").string()));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(trace, line)) lines.push_back(line);
    ASSERT_GT(lines.size(), 10u);
    // rfind with position 0 can match only at the start of the line, so this is a prefix test. It
    // also fixes the order of the header's fields and the three decimals of the time.
    EXPECT_EQ(lines[0].rfind(R"({"t":0.000,"ev":"trace","version":1,"seed":3,)", 0), 0u) << lines[0];
    bool sawDump = false, sawHeight = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string err;
        EXPECT_TRUE(json::valid(lines[i], &err)) << "trace line " << i + 1 << ": " << err << "\n" << lines[i];
        sawDump |= lines[i].find(R"("ev":"dump","scene":"ZUB_Level_Screen","nodes":[)") != std::string::npos;
        // Both pieces must stand on the same line; a 90 in some other event does not count.
        sawHeight |= lines[i].find(R"("method":"bannerHeight")") != std::string::npos &&
                     lines[i].find(R"("result":90)") != std::string::npos;
    }
    EXPECT_TRUE(sawDump);
    EXPECT_TRUE(sawHeight) << "the simulated banner answers --banner-height once asked for";
}

TEST_F(NurseryProgram, SameSeedSameTrace) {
    // The two runs get separate data directories, so neither can pick up files the other left.
    script("a.script", "wait 2.5\ntap @ZUB_MS_Play.png\nwait 4\n");
    ASSERT_EQ(run("--headless --script a.script --trace one.jsonl --data-dir d1 --seed 11").code, 0);
    ASSERT_EQ(run("--headless --script a.script --trace two.jsonl --data-dir d2 --seed 11").code, 0);
    const std::string one = slurp((dir.path() / "one.jsonl").string());
    // Without this check two missing traces would both read as "" and pass as equal.
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, slurp((dir.path() / "two.jsonl").string()));
}

TEST_F(NurseryProgram, ScreenshotsAndAutoplayWritePictures) {
    script("shot.script", "wait 0.5\nscreenshot title.png\n");
    Outcome r = run(headless("shot.script") + " --screenshots shots --banner-height 80");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "shots" / "title.png"));

    Outcome a = run("--autoplay --screenshots auto");
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "auto" / "contact_sheet.png"));
    int pictures = 0;
    // Adds 1 for each .png directly in the folder, the contact sheet included.
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "auto")) pictures += e.path().extension() == ".png";
    EXPECT_GE(pictures, 3);  // the title, the chooser, and the sheet at least
}

}  // namespace
