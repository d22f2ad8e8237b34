/*
 * Checks how resource names turn into bytes, from a folder on disk or from memory, and how the
 * assets folder itself is chosen. The fixture fills one temporary folder, puts a file in a second
 * one that must stay out of reach, and points a single FolderResources at the first. Its tests
 * load names and compare the results, and for refused names the log as well. The other tests build
 * their own folders, to stack a MemoryResources over a disk one or to call Locate with made-up
 * launch options.
 */
#include "platform/core/Resources.h"

#include "platform/support/Scratch.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::test::LogCapture;
using marrowby::test::TempFolder;

namespace {

std::string text(const std::optional<Bytes>& b) {
    return b ? std::string(b->begin(), b->end()) : std::string("<none>");
}

class FolderResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        assets.write("population_10_best.bytes", "network");
        assets.write("hole_card_odds_1.bin", "odds");
        assets.write("cards/As.png", "ace picture");
        assets.write("sounds/chip.wav", "chip sound");
        assets.write("emoji_catalog", "bare");
        assets.write("emoji_catalog.bytes", "suffixed");
        assets.write("char_nodes_exp.bytes", "");
        outside.write("secret", "outside the assets");
        // A directory whose name ends in a suffix: a mere existence check would take it for a
        // resource.
        std::filesystem::create_directories(assets / "folder.bytes");
    }
    TempFolder assets;
    TempFolder outside;
    // Must stay below assets: members are built in declaration order and this one reads
    // assets.path(). SetUp writes the files only afterwards.
    FolderResources res{assets.path()};
};

TEST_F(FolderResourcesTest, NamesFindTheirFileWithTheFirstSuffixThatExists) {
    struct Case {
        const char* name;
        const char* content;
    };
    const std::vector<Case> cases = {
        {"population_10_best", "network"},
        {"population_10_best.bytes", "network"},
        {"hole_card_odds_1", "odds"},
        {"cards/As", "ace picture"},
        {"sounds/chip", "chip sound"},
        {"emoji_catalog", "bare"}, // the exact name comes before any suffix
        {"char_nodes_exp", ""},    // empty is not missing
        {"hole_card_odds_2", "<none>"},
        {"cards", "<none>"},  // a folder is not a resource
        {"folder", "<none>"}, // nor is a folder that looks like a suffixed file
    };
    for (const Case& c : cases) EXPECT_EQ(text(res.Load(c.name)), c.content) << c.name;
}

TEST_F(FolderResourcesTest, NamesThatWouldLeaveTheFolderAreRefused) {
    const std::string escape =
        "../" + outside.path().filename().string() + "/secret"; // a real file out there
    // Without this, a refusal could not be told from a file that is simply not there. It also
    // confirms that both temporary folders share a parent, which the ../ path relies on.
    ASSERT_TRUE(std::filesystem::exists(assets / escape));
    // The last name has a zero byte inside: 13 characters, the zero and 6 more make the length of
    // 20, which must be given or the string would end at the zero.
    const std::vector<std::string> names = {
        escape,
        (outside / "secret").string(), // absolute
        "cards/../../" + outside.path().filename().string() + "/secret",
        "./emoji_catalog",
        "cards//As",
        "cards\\As",
        "",
        std::string("emoji_catalog\0.bytes", 20),
    };
    for (const std::string& name : names) {
        LogCapture log;
        EXPECT_FALSE(Resources::IsSafeName(name)) << name;
        EXPECT_EQ(res.Load(name), std::nullopt) << name;
        EXPECT_TRUE(log.contains("REFUSED NAME")) << name;
    }
    EXPECT_TRUE(Resources::IsSafeName("fonts/DejaVuSans.ttf"));
    EXPECT_TRUE(Resources::IsSafeName("emoji-0"));
    EXPECT_TRUE(Resources::IsSafeName("a..b")); // dots inside a name are fine
}

TEST(MemoryResources, AddedEntriesWinAndTheRestComeFromTheFallback) {
    TempFolder assets;
    assets.write("emoji-0.bytes", "from disk");
    assets.write("emoji-1.bytes", "also from disk");
    FolderResources disk(assets.path());
    MemoryResources mem(&disk);
    mem.Add("emoji-0", std::string_view("replaced"));
    mem.Add("tiny", Bytes{0, 1, 2});
    EXPECT_EQ(text(mem.Load("emoji-0")), "replaced");
    EXPECT_EQ(text(mem.Load("emoji-1")), "also from disk");
    EXPECT_EQ(mem.Load("tiny"), (Bytes{0, 1, 2}));
    // Removing an entry uncovers the fallback's file of that name again.
    mem.Remove("emoji-0");
    EXPECT_EQ(text(mem.Load("emoji-0")), "from disk");
    EXPECT_EQ(MemoryResources().Load("emoji-0"), std::nullopt);
}

TEST(FolderResources, TheAssetsFolderIsFoundByFlagVariableExecutableOrBuild) {
    TempFolder root;
    for (const char* d : {"flag", "env", "built", "bin/assets", "pkg/assets", "pkg/bin"}) {
        std::filesystem::create_directories(root / d);
    }
    const std::string built = (root / "built").string();
    auto at = [&](const char* p) { return (root / p).string(); };
    struct Case {
        const char* name;
        LaunchOptions options;
        std::filesystem::path expected;
    };
    auto withProgram = [](LaunchOptions o, std::string program) {
        o.program = std::move(program);
        return o;
    };
    // Each case leaves later choices available, so the table also fixes their order: the flag
    // beats a set variable, and the variable beats bin/assets beside the program. The last program
    // sits in flag/, with no assets folder there or one level up, which leaves the build's folder.
    const std::vector<Case> cases = {
        {"flag",
         LaunchOptions::WithEnv({{"MARROWBY_ASSETS_DIR", at("env")}}, {"--assets", at("flag")}),
         at("flag")},
        {"variable",
         withProgram(LaunchOptions::WithEnv({{"MARROWBY_ASSETS_DIR", at("env")}}),
                     at("bin/marrowby")),
         at("env")},
        {"beside the executable", withProgram(LaunchOptions::WithEnv({}), at("bin/marrowby")),
         at("bin/assets")},
        {"one folder up", withProgram(LaunchOptions::WithEnv({}), at("pkg/bin/marrowby")),
         at("pkg/assets")},
        {"the build's folder", withProgram(LaunchOptions::WithEnv({}), at("flag/marrowby")), built},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderResources::Locate(c.options, built), c.expected) << c.name;
    }
}

TEST(FolderResources, AMissingAssetsFolderMakesEveryResourceMissing) {
    TempFolder root;
    LogCapture log;
    auto options = LaunchOptions::WithEnv({});
    options.program = (root / "marrowby").string();
    std::filesystem::path folder = FolderResources::Locate(options, (root / "nowhere").string());
    EXPECT_TRUE(log.contains("NO ASSETS FOLDER"));
    // Whatever path Locate returned, loading from it must give nothing rather than throw.
    EXPECT_EQ(FolderResources(folder).Load("population_10_best"), std::nullopt);
}

} // namespace
