// The check that the game asks only for assets the placeholder manifest has, and the scanner it
// rests on, tried on small sources where a lexing slip would lose or invent a name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assets/generator/manifest.h"
#include "tests/assets/asset_scan.h"

namespace {

using assetscan::Literal;

std::vector<std::string> texts(const std::vector<Literal>& ls) {
    std::vector<std::string> out;
    for (const auto& l : ls) out.push_back(l.text);
    return out;
}

struct ScanCase {
    const char* what;
    const char* source;
    std::vector<std::string> expected;
};

TEST(AssetScanner, FindsTheNamesASourceAsksFor) {
    const ScanCase cases[] = {
        {"plain literals of each kind", R"(a("BV_Bg.png"); b("Eat.mp3"); c("Tool_Complete.plist"); d("fonts/arial.ttf");)",
         {"BV_Bg.png", "Eat.mp3", "Tool_Complete.plist", "fonts/arial.ttf"}},
        {"other literals are not names", R"(log("X=%0.2f"); s("png"); t("a.pngx"); u("notes.txt");)", {}},
        {"a bare extension names nothing", R"(name = prefix + ".png";)", {}},
        {"names with spaces", R"(play("Clock Timer.mp3");)", {"Clock Timer.mp3"}},
        {"line comments are skipped", "// \"Old.png\" was here\nx(\"New.png\");", {"New.png"}},
        {"block comments are skipped", "/* \"Old.png\"\n \"Older.png\" */ x(\"New.png\");", {"New.png"}},
        {"a comment marker inside a literal is text", R"(x("a//b.png"); y("c/*d.png");)", {"a//b.png", "c/*d.png"}},
        {"adjacent literals join", R"(x("BV_" "Toy_%d" ".png");)", {"BV_Toy_%d.png"}},
        {"adjacent literals join across lines and comments", "x(\"BV_\" // part\n  \"Bg.png\");", {"BV_Bg.png"}},
        {"escaped quotes stay inside", R"(x("say \"hi\".png");)", {"say \"hi\".png"}},
        {"a quote character literal starts no string", R"(c = '"'; x("A.png"); d = '"';)", {"A.png"}},
        {"digit separators are not character literals", R"(n = 1'000; x("A.png"); m = 2'000;)", {"A.png"}},
        {"encoding prefixes", R"(x(u8"A.png"); y(L"B.mp3");)", {"A.png", "B.mp3"}},
        {"raw strings", R"cpp(x(R"(C:"x".png)"); y(R"d(Q.png)d");)cpp", {"C:\"x\".png", "Q.png"}},
        {"an identifier ending in R is no raw prefix", R"(FOR("A.png");)", {"A.png"}},
        {"an unterminated literal stops at the line end", "x(\"A.png\n y(\"B.png\");", {"A.png", "B.png"}},
    };
    for (const ScanCase& c : cases) EXPECT_EQ(texts(assetscan::scanSource(c.source)), c.expected) << c.what;
}

TEST(AssetScanner, ReportsTheLineWhereALiteralStarts) {
    auto ls = assetscan::scanSource("a();\n/* one\n two */\nb(\"X.png\");\nc(R\"(1\n2)\"); d(\"Y.mp3\");");
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[0].line, 4);
    EXPECT_EQ(ls[1].line, 6);
}

TEST(AssetScanner, ExpandsPrintfPatternsAgainstTheNames) {
    const std::vector<std::string> names = {"BV_Toy_1.png", "BV_Toy_2.png", "BV_Toy_Shadow_1.png", "PV_Join_Part_1_7.png",
                                            "Care_Kanto_1.png", "a.b.png", "axb.png", "100%.png"};
    struct Case {
        const char* literal;
        std::vector<std::string> expected;
    } cases[] = {
        {"BV_Toy_%d.png", {"BV_Toy_1.png", "BV_Toy_2.png"}},  // %d is digits only: not "Shadow_1"
        {"PV_Join_Part_%d_%d.png", {"PV_Join_Part_1_7.png"}},
        {"Care_Kanto_%02d.png", {"Care_Kanto_1.png"}},
        {"BV_Toy_%i.png", {"BV_Toy_1.png", "BV_Toy_2.png"}},
        {"%s_1.png", {"BV_Toy_1.png", "BV_Toy_Shadow_1.png", "Care_Kanto_1.png"}},
        {"a.b.png", {"a.b.png"}},     // a plain name is looked up as it stands: the dot is no wildcard
        {"a.%d.png", {}},
        {"100%%.png", {"100%.png"}},  // as a format, "%%" prints one percent sign
        {"BV_Toy_3.png", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(assetscan::namesFor(c.literal, names), c.expected) << c.literal;
    EXPECT_TRUE(assetscan::isPattern("BV_Toy_%d.png"));
    EXPECT_FALSE(assetscan::isPattern("100%%.png"));
    EXPECT_FALSE(assetscan::isPattern("BV_Bg.png"));
}

// The game's code against the committed manifest. It may ask for nothing yet; each name it asks
// for must be a row, and each pattern must stand for at least one row.
TEST(GameAssetNames, EveryNameTheGameAsksForIsInTheManifest) {
    const auto manifest = assetpack::readManifest(NURSERY_SOURCE_DIR "/assets/manifest.tsv");
    ASSERT_TRUE(manifest.ok()) << manifest.errors.front();
    std::vector<std::string> names;
    for (const auto& r : manifest.rows) names.push_back(r.name);

    std::vector<std::string> unknown;
    for (const auto& file : assetscan::sourceFiles(NURSERY_SOURCE_DIR "/game")) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        for (const Literal& l : assetscan::scanSource(s.str()))
            if (assetscan::namesFor(l.text, names).empty())
                unknown.push_back(file.string() + ":" + std::to_string(l.line) + ": \"" + l.text + "\"");
    }
    std::string list;
    for (const auto& u : unknown) list += "\n  " + u;
    EXPECT_TRUE(unknown.empty()) << "asset names missing from assets/manifest.tsv:" << list;
}

}  // namespace
