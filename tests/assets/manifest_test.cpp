// The manifest reader's verdicts on bad rows, and the committed manifest against the list of
// names the game uses (kept beside the repository as shared/asset-names.tsv).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "assets/generator/manifest.h"

namespace {

using assetpack::Kind;
using assetpack::parseManifest;

const std::string kHeader = "# comment\nname\tkind\twidth\theight\tshape\tcolour\tlabel\tdetail\n";

TEST(ManifestReader, ReadsEachKindOfRow) {
    auto m = parseManifest(kHeader +
                           "A.png\tpicture\t120\t80\tround\t#FF8000\tyes\talpha=100 box=0,0.5,1,1\n"
                           "Hit.png\tpicture\t80\t80\tclear\t-\tno\t-\n"
                           "Clock Timer.mp3\tloop\t-\t-\t-\t-\t-\ttick\n"
                           "Yay.mp3\tvoice\t-\t-\t-\t-\t-\tgood job\n"
                           "fonts/a.ttf\tfont\t-\t-\t-\t-\t-\tDejaVuSans.ttf\n");
    // The message is built only when the check fails, so front() is not called on an empty error
    // list.
    ASSERT_TRUE(m.ok()) << m.errors.front();
    ASSERT_EQ(m.rows.size(), 5u);
    const auto& a = m.rows[0];
    // Comment and header lines count, so line numbers match what an editor shows.
    EXPECT_EQ(a.line, 3);
    EXPECT_EQ(a.kind, Kind::Picture);
    EXPECT_EQ(a.width, 120);
    EXPECT_EQ(a.height, 80);
    EXPECT_EQ(a.shape, assetpack::Shape::Round);
    EXPECT_EQ(a.colour.r, 0xFF);
    EXPECT_EQ(a.colour.g, 0x80);
    EXPECT_EQ(a.colour.b, 0x00);
    EXPECT_TRUE(a.label);
    EXPECT_EQ(a.alpha, 100);
    // The box is written left, top, right, bottom, so 0,0.5,1,1 is the lower half.
    EXPECT_FLOAT_EQ(a.box.top, 0.5f);
    EXPECT_EQ(m.rows[1].shape, assetpack::Shape::Clear);
    EXPECT_EQ(m.find("Clock Timer.mp3")->kind, Kind::Loop);
    EXPECT_EQ(m.find("Yay.mp3")->detail, "good job");
    EXPECT_EQ(m.find("fonts/a.ttf")->detail, "DejaVuSans.ttf");
    // An unknown name gives null, so code that is not sure of a name must test the pointer before
    // using it.
    EXPECT_EQ(m.find("nothing.png"), nullptr);
}

TEST(ManifestReader, NamesTheLineAndTheFaultOfABadRow) {
    struct Case {
        const char* row;
        // A piece of the expected message, not the whole, so the wording may change as long as
        // this part stays.
        const char* fault;
    } cases[] = {
        {"A.png\tpicture\t0\t80\tround\t#FF8000\tyes\t-", "size"},
        {"A.png\tpicture\t12x\t80\tround\t#FF8000\tyes\t-", "size"},
        {"A.png\tpicture\t80\t80\tstar\t#FF8000\tyes\t-", "shape"},
        {"A.png\tpicture\t80\t80\tround\tred\tyes\t-", "colour"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tmaybe\t-", "label"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\talpha=300", "alpha"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\tbox=0.5,0,0.2,1", "box"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\tbox=0,0,1", "box"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\tshiny", "option"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes", "columns"},
        {"A.mp3\tnoise\t-\t-\t-\t-\t-\tx", "kind"},
        {"A.mp3\tvoice\t-\t-\t-\t-\t-\t-", "detail"},
        {"\tpicture\t80\t80\tround\t#FF8000\tyes\t-", "name"},
        {"A.mp3\tvoice\t-\t-\t-\t-\t-\thi\t🦆", "only pictures"},
        {"A.png\tpicture\t80\t80\tclear\t-\tno\t-\t🦆", "invisible"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t~wink", "unknown mark"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t🦆@0.5", "placement"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t🦆@0.5,1.5", "outside the box"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t🦆@0.5,0.5,0", "size"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t🦆@0.5,0.5,1,1", "placement"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t\xF0\x9F\xA6", "UTF-8"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t@0.5,0.5", "without glyphs"},
        {"A.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t🦆\textra", "columns"},
    };
    for (const Case& c : cases) {
        auto m = parseManifest(kHeader + "Good.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\n" + c.row + "\n");
        // One bad row gives exactly one error; a fault must not set off further complaints about
        // the same row.
        ASSERT_EQ(m.errors.size(), 1u) << c.row;
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(m.errors[0].rfind("line 4: ", 0), 0u) << m.errors[0];
        EXPECT_NE(m.errors[0].find(c.fault), std::string::npos) << m.errors[0];
        EXPECT_EQ(m.rows.size(), 1u) << "the good row is kept";
    }
}

// The glyph column: optional (a row written before it, or merged in without it, has no glyph),
// glyphs read as code points with emoji presentation selectors dropped, placements defaulted.
TEST(ManifestReader, ReadsGlyphRecipes) {
    auto m = parseManifest(kHeader +
                           "Old.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\n"
                           "None.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t-\n"
                           "Duck.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t🦆\n"
                           "Face.png\tpicture\t80\t80\tround\t#FF8000\tyes\t-\t~smile@0.5,0.6 ☀️🌈@0.2,0.1,0.3\n");
    ASSERT_TRUE(m.ok()) << m.errors.front();
    EXPECT_TRUE(m.find("Old.png")->glyphs.empty());
    EXPECT_TRUE(m.find("None.png")->glyphs.empty());
    const auto& duck = m.find("Duck.png")->glyphs;
    ASSERT_EQ(duck.size(), 1u);
    // Text is held as code points: the duck is one element here, though it takes four bytes in the
    // manifest.
    EXPECT_EQ(duck[0].text, std::u32string(U"\U0001F986"));
    EXPECT_FLOAT_EQ(duck[0].x, 0.5f);
    // A glyph without a placement is centred and gets size 0.8.
    EXPECT_FLOAT_EQ(duck[0].size, 0.8f);
    const auto& face = m.find("Face.png")->glyphs;
    // A space separates the items of a recipe, and each item carries its own placement.
    ASSERT_EQ(face.size(), 2u);
    // An item is either a mark or text: the mark is stored without its tilde and the text stays
    // empty.
    EXPECT_EQ(face[0].mark, "smile");
    EXPECT_TRUE(face[0].text.empty());
    EXPECT_FLOAT_EQ(face[0].y, 0.6f);
    // A placement of two numbers sets only x and y, and the size keeps its default.
    EXPECT_FLOAT_EQ(face[0].size, 0.8f);
    // The item is written as U+2600, U+FE0F, U+1F308. The middle one only asks for emoji style, so
    // two code points remain, sharing one placement.
    EXPECT_EQ(face[1].text, std::u32string(U"\u2600\U0001F308")) << "the presentation selector is dropped";
    EXPECT_FLOAT_EQ(face[1].x, 0.2f);
    EXPECT_FLOAT_EQ(face[1].size, 0.3f);
}

TEST(ManifestReader, RefusesDuplicatesAndFilesWithoutHeader) {
    // The sizes differ on purpose, 8 and 9: a duplicate is judged by its name, not by the whole
    // row.
    auto dup = parseManifest(kHeader + "A.png\tpicture\t8\t8\tround\t#000000\tno\t-\n"
                                       "A.png\tpicture\t9\t9\tround\t#000000\tno\t-\n");
    ASSERT_EQ(dup.errors.size(), 1u);
    EXPECT_NE(dup.errors[0].find("duplicate"), std::string::npos);
    // This same row is accepted above when the header precedes it, so the missing header is what
    // is refused.
    EXPECT_FALSE(parseManifest("A.png\tpicture\t8\t8\tround\t#000000\tno\t-\n").ok());
    EXPECT_FALSE(parseManifest("").ok());
    // A file that cannot be opened is reported through ok() like any other error.
    EXPECT_FALSE(assetpack::readManifest("/nonexistent/manifest.tsv").ok());
}

// --- the committed manifest

struct SharedName {
    // Taken from the second and last columns of the list; the one between them is read past and
    // dropped.
    std::string kind, role;
};

// Fills the map line by line, keyed by name, so a repeated name keeps its last line. If the file
// cannot be opened every getline fails and the map stays empty, which callers take as the sign to
// skip.
std::map<std::string, SharedName> sharedNames() {
    std::map<std::string, SharedName> out;
    std::ifstream in(std::filesystem::path(NURSERY_SOURCE_DIR) / ".." / "shared" / "asset-names.tsv");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string name, kind, parts, role;
        std::getline(s, name, '\t');
        std::getline(s, kind, '\t');
        std::getline(s, parts, '\t');
        // No tab is given as the delimiter here, so the role is the whole rest of the line.
        std::getline(s, role);
        out[name] = {kind, role};
    }
    return out;
}

// The static local is read on the first call and kept until the program ends, so the tests share
// one copy and must not expect a fresh read.
const assetpack::Manifest& committed() {
    static const auto m = assetpack::readManifest(NURSERY_SOURCE_DIR "/assets/manifest.tsv");
    return m;
}

TEST(CommittedManifest, ReadsClean) {
    const auto& m = committed();
    std::string errors;
    // All errors are joined into one message, so a single failing run lists every bad line.
    for (const auto& e : m.errors) errors += "\n  " + e;
    EXPECT_TRUE(m.ok()) << errors;
    EXPECT_FALSE(m.rows.empty());
}

TEST(CommittedManifest, KeepsEveryNameTheGameUsesWithItsKind) {
    const auto names = sharedNames();
    // An empty map would make the loop pass without checking a name, so the test is skipped
    // instead.
    if (names.empty()) GTEST_SKIP() << "shared/asset-names.tsv is not beside the repository";
    for (const auto& [name, shared] : names) {
        const auto* row = committed().find(name);
        if (!row) {
            // Recorded without stopping, so one run lists all missing names; the continue keeps
            // the null row from being used below.
            ADD_FAILURE() << name << " is missing from the manifest";
            continue;
        }
        // The list is coarser than the manifest: it has one word for sound where the manifest has
        // several kinds, so the row's kind is folded to the list's words first. Whatever is not a
        // picture, sound or particle counts as a font.
        const char* want = row->kind == Kind::Picture                                       ? "picture"
                           : row->isSound()                                                 ? "sound"
                           : row->kind == Kind::Particle                                    ? "particle"
                                                                                            : "font";
        EXPECT_EQ(shared.kind, want) << name;
        // Having passed as "sound" is not enough for these names, so their exact kind is checked
        // too.
        if (name == "background_music_01.mp3") {
            EXPECT_EQ(row->kind, Kind::Music);
        }
        if (name.rfind("Appriciation_", 0) == 0) {
            EXPECT_EQ(row->kind, Kind::Voice) << name;
        }
    }
}

// A child's finger is big: every button and tap target is at least 80 units each way, and the
// invisible hit pictures are sized though never seen.
TEST(CommittedManifest, ButtonsAreComfortableTargets) {
    const auto names = sharedNames();
    if (names.empty()) GTEST_SKIP() << "shared/asset-names.tsv is not beside the repository";
    for (const auto& [name, shared] : names) {
        const auto* row = committed().find(name);
        // A missing name is passed over here because the test above already reports it.
        if (!row || row->kind != Kind::Picture) continue;
        const std::string& role = shared.role;
        // Targets are recognised by words in the role, so a picture described without either
        // phrase is not held to the 80 units.
        if (role.find("button") != std::string::npos || role.find("tap target") != std::string::npos) {
            EXPECT_GE(row->width, 80) << name << ": " << role;
            EXPECT_GE(row->height, 80) << name << ": " << role;
        }
        if (role.find("full-screen background") != std::string::npos) {
            EXPECT_EQ(row->width, 768) << name;
            EXPECT_EQ(row->height, 1024) << name;
        }
    }
    for (const char* invisible : {"CloseNormal.png", "Common_Tranferent.png"}) {
        const auto* row = committed().find(invisible);
        // Stops the test before a null row is used, here and in the two lookups after the loop.
        ASSERT_NE(row, nullptr) << invisible;
        EXPECT_EQ(row->shape, assetpack::Shape::Clear) << invisible;
    }
    EXPECT_EQ(committed().find("Common_Tranferent.png")->width, 768) << "it must cover the screen to block touches";
    EXPECT_EQ(committed().find("Common_Tranferent.png")->height, 1024);
}

}  // namespace
