#include "charnodes/TapSimulation.h"

#include "charnodes/CharNodesBuilder.h"
#include "foundation/Message.h"
#include "text/KeyGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace marrowby;
using namespace marrowby::charnodes;

namespace {

CharNode treeOf(const std::vector<std::string>& texts) {
    BuildOptions o;
    o.minContextCount = 5;
    const std::vector<uint8_t> bytes = buildCharNodes(texts, o);
    CharNode root;
    Message m(bytes);
    m.read4Bytes();
    root.readExpectationsFromMessage(m);
    return root;
}

} // namespace

TEST(TapSimulation, TheLettersLayoutIsPlacedAsTheKeyboardPlacesIt) {
    const LettersLayout layout = lettersLayout(640, 360);
    EXPECT_EQ(layout.iconKeys.size(), 5u); // shift, delete, emoji, numbers, return
    ASSERT_EQ(layout.textKeys.size(), 26u + 5 + 1);
    EXPECT_EQ(std::count_if(layout.textKeys.begin(), layout.textKeys.end(),
                            [](const KeyChoice::TextKey& k) { return k.character == u' '; }),
              5);
    const KeyGeometry g(640, 360, 4);
    EXPECT_EQ(layout.textKeys.front().character, u'q');
    EXPECT_EQ(layout.textKeys.front().position, g.textKeyCentre(0, 0, 10));
    EXPECT_EQ(layout.iconKeys.front().name, u"shift");
    EXPECT_EQ(layout.iconKeys.front().position, g.iconKeyCentre(2, 0, 9));
    EXPECT_FLOAT_EQ(layout.keyWidth, 64);
}

TEST(TapSimulation, PredictionTypesFewerWrongCharactersOnTextItKnows) {
    // Typing words the tree has seen many times: the noisy taps that land between keys are
    // read as the expected letter.
    const std::vector<std::string> known(200, "the quick brown fox jumps over the lazy dog.");
    const CharNode tree = treeOf(known);
    const std::vector<std::string> typed(20, "the lazy dog jumps over the quick brown fox.");
    SimulationOptions o;
    o.seed = 7;
    const SimulationReport r = simulateTaps(tree, typed, o);
    EXPECT_EQ(r.characters, 20u * 44);
    EXPECT_GT(r.wrongNearest, 0u);
    EXPECT_LT(r.wrongPredicted, r.wrongNearest);
    EXPECT_GT(r.reduction(), 0.0);

    EXPECT_EQ(simulateTaps(tree, typed, o).wrongPredicted, r.wrongPredicted)
        << "same seed, same taps";
}

TEST(TapSimulation, WithoutAPredictionBothReadingsAgreeTapForTap) {
    // An empty tree weighs every character alike: the weighted choice is the nearest key, so
    // any difference would come from the two readings seeing different taps.
    const CharNode empty;
    const std::vector<std::string> texts = {"Pack my box with five dozen liquor jugs!",
                                            "sphinx of black quartz"};
    SimulationOptions o;
    o.seed = 3;
    const SimulationReport r = simulateTaps(empty, texts, o);
    // Capitals are typed lower-cased, "!" is not on the layout, white space is one space.
    EXPECT_EQ(r.characters, std::string("pack my box with five dozen liquor jugs").size() + 22);
    EXPECT_GT(r.wrongNearest, 0u);
    EXPECT_EQ(r.wrongPredicted, r.wrongNearest);

    o.maxChars = 10;
    EXPECT_EQ(simulateTaps(empty, texts, o).characters, 10u);
}

TEST(TapSimulation, TheReportNamesEachFigure) {
    SimulationReport r;
    r.characters = 1000;
    r.wrongPredicted = 60;
    r.wrongNearest = 120;
    std::ostringstream out;
    printReport(out, r, SimulationOptions{});
    const std::string text = out.str();
    for (const char* line :
         {"keyboard: 640 x 360 px, sigma 0.35 key widths, seed 1\n", "characters: 1000\n",
          "wrong with prediction: 60 (6.00 %)\n", "wrong with nearest key: 120 (12.00 %)\n",
          "fewer wrong characters: 50.00 %\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}
