/*
 * Checks text layout: character positions, line breaking, alignment, baselines and font lookup.
 * Tests in the fixture send text through run(), which fills a request at size 20, and then read
 * the lines and per-character positions of the result. Expectations are mainly relations between
 * measurements from the same fonts, not pixel numbers, so they don't hang on one font release. The
 * fixture skips its tests where DejaVu Sans is not installed; the last test stands outside it and
 * covers layout with no font at all.
 */
#include "platform/core/TextLayout.h"

#include "platform/support/Scratch.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace marrowby;
using marrowby::test::LogCapture;
using marrowby::test::TempFolder;

namespace {

const std::filesystem::path DEJAVU = std::filesystem::path(TextLayout::SYSTEM_FONTS);

// googletest builds a new fixture object, and with it a new TextLayout, for each test.
class TextLayoutTest : public testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so no test measures with a fallback
    // by accident.
    void SetUp() override {
        if (!std::filesystem::exists(DEJAVU / "DejaVuSans.ttf")) {
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        }
    }

    // No font is named, so the request's default applies. The tests rely on that being DejaVuSans
    // when they compare results with lineHeight("DejaVuSans", 20).
    TextLayoutResult run(std::u16string_view text, float width, bool wrap = true,
                         HAlign h = HAlign::Left, VAlign v = VAlign::Top, float height = 200) {
        TextRequest r;
        r.text = text;
        r.size = 20;
        r.width = width;
        r.height = height;
        r.wrap = wrap;
        r.hAlign = h;
        r.vAlign = v;
        return layout.layout(r);
    }
    // The rectangle is 0 wide on purpose: with wrapping off, the preferred width must not depend
    // on it.
    float widthOf(std::u16string_view text) { return run(text, 0, false).preferredWidth; }
    // start and length count UTF-16 units of the original text, so the slice holds the line's
    // trailing blanks as well.
    std::u16string lineText(std::u16string_view text, const TextLine& l) {
        return std::u16string(text.substr(l.start, l.length));
    }

    TextLayout layout;
};

TEST_F(TextLayoutTest, OneLineCharactersStandLeftToRightAndSumToThePreferredWidth) {
    std::u16string_view text = u"Bankroll: 1000 chips";
    TextLayoutResult r = run(text, 1000);
    ASSERT_EQ(r.lineCount(), 1);
    // There is one entry more than characters: character i spans charX[i] to charX[i + 1], and the
    // last entry is the right edge of the text.
    ASSERT_EQ(r.charX.size(), text.size() + 1);
    EXPECT_EQ(r.charX[0], 0);
    for (size_t i = 1; i < r.charX.size(); ++i) EXPECT_GT(r.charX[i], r.charX[i - 1]) << i;
    EXPECT_FLOAT_EQ(r.charX.back(), r.preferredWidth);
    EXPECT_FLOAT_EQ(r.lines[0].width, r.preferredWidth);
    // Real glyph widths, not a fixed estimate: "W" is wider than "i".
    EXPECT_GT(layout.advance("DejaVuSans", 20, u'W'), 2 * layout.advance("DejaVuSans", 20, u'i'));
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesAndKeepsEveryLineInsideTheWidth) {
    std::u16string_view text = u"You win! Tap anywhere to leave the table.";
    // The extra unit is slack for rounding. "You win! Tap" fits this width but "You win! Tap
    // anywhere" does not, so the first break falls after "Tap ".
    const float width = widthOf(u"Tap anywhere") + 1;
    TextLayoutResult r = run(text, width);
    std::vector<std::u16string> lines;
    for (const TextLine& l : r.lines) {
        lines.push_back(lineText(text, l));
        EXPECT_LE(l.width, width);
    }
    // The blank at a break stays at the end of the line before it, so the lines joined together
    // give back the original text.
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"You win! Tap ", u"anywhere to ", u"leave the ",
                                                  u"table."}));
    // Each character is on its line, and each line starts again at the left edge.
    for (int k = 0; k < r.lineCount(); ++k) {
        EXPECT_EQ(r.charX[r.lines[k].start], 0);
        for (int i = r.lines[k].start; i < r.lines[k].start + r.lines[k].length; ++i)
            EXPECT_EQ(r.charLine[i], k);
    }
    // The preferred width is that of the unwrapped text, even though this layout wrapped; the
    // preferred height follows the four lines actually made.
    EXPECT_FLOAT_EQ(r.preferredWidth, widthOf(text));
    EXPECT_FLOAT_EQ(r.preferredHeight, 4 * r.lines[0].height);

    TextLayoutResult unwrapped = run(text, width, false);
    EXPECT_EQ(unwrapped.lineCount(), 1);
}

TEST_F(TextLayoutTest, LineCountsFollowNewlinesWidthsAndLongWords) {
    struct Case {
        const char16_t* text;
        const char16_t* fitWidthOf; // the rectangle is as wide as this text
        bool wrap;
        int lines;
    };
    // Empty text still counts as one line, so a caller can read lines[0] for it.
    const std::vector<Case> cases = {
        {u"", u"x", true, 1},
        {u"exactly this", u"exactly this", true, 1}, // a perfect fit does not wrap
        {u"one\ntwo\nthree", u"one two three", true, 3},
        {u"one\ntwo", u"x", false, 2},             // newlines break even without wrapping
        {u"text\n", u"text", true, 2},             // a trailing newline opens an empty line
        {u"a        b", u"a", true, 2},            // spaces hang, the next word wraps
        {u"Unbreakableword", u"Unbreak", true, 3}, // cut between characters when too long
    };
    for (const Case& c : cases) {
        TextLayoutResult r = run(c.text, widthOf(c.fitWidthOf), c.wrap);
        // Copying each unit into a char is enough for the message because the texts in the table
        // are plain ASCII.
        EXPECT_EQ(r.lineCount(), c.lines)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        // Lines must cover the text without gaps or overlaps, newlines and hanging blanks
        // included: "one\ntwo\nthree" has to add up to 13 units.
        int covered = 0;
        for (const TextLine& l : r.lines) covered += l.length;
        EXPECT_EQ(covered, static_cast<int>(std::char_traits<char16_t>::length(c.text)));
    }
}

TEST_F(TextLayoutTest, AlignmentShiftsEachLineByItsOwnSpareWidth) {
    std::u16string_view text = u"Blinds increasing\nto 10/20";
    const float width = 400;
    TextLayoutResult left = run(text, width, true, HAlign::Left);
    TextLayoutResult centre = run(text, width, true, HAlign::Center);
    TextLayoutResult right = run(text, width, true, HAlign::Right);
    ASSERT_EQ(left.lineCount(), 2);
    for (int k = 0; k < 2; ++k) {
        const TextLine& l = left.lines[k];
        const float spare = width - l.width;
        // Without spare room the two shifts below would be zero and prove nothing.
        EXPECT_GT(spare, 0);
        for (int i = l.start; i < l.start + l.length; ++i) {
            EXPECT_FLOAT_EQ(centre.charX[i] - left.charX[i], spare / 2) << i;
            EXPECT_FLOAT_EQ(right.charX[i] - left.charX[i], spare) << i;
        }
    }
    // The right edge of the last character meets the rectangle's edge.
    EXPECT_FLOAT_EQ(right.charX[text.size()], width);
}

TEST_F(TextLayoutTest, BaselinesStepDownByTheLineHeightFromTheChosenVerticalPlace) {
    std::u16string_view text = u"a\nb\nc";
    const float height = 300;
    TextLayoutResult top = run(text, 100, true, HAlign::Left, VAlign::Top, height);
    TextLayoutResult middle = run(text, 100, true, HAlign::Left, VAlign::Middle, height);
    TextLayoutResult bottom = run(text, 100, true, HAlign::Left, VAlign::Bottom, height);
    const float lh = layout.lineHeight("DejaVuSans", 20);
    EXPECT_GT(lh, 20);
    EXPECT_LT(lh, 30);
    // Heights grow upwards, so a lower line has a smaller baseline and each difference is taken as
    // upper minus lower. With a line height of 24, three lines fill 72 of 300 and leave 228: the
    // middle block sits 114 below the top one, the bottom block 228.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(top.lines[k].height, lh);
        if (k > 0) {
            EXPECT_FLOAT_EQ(top.lines[k - 1].baseline - top.lines[k].baseline, lh);
        }
        EXPECT_FLOAT_EQ(top.lines[k].baseline - middle.lines[k].baseline, (height - 3 * lh) / 2);
        EXPECT_FLOAT_EQ(top.lines[k].baseline - bottom.lines[k].baseline, height - 3 * lh);
    }
    // The first baseline sits one ascent below the top edge, inside the rectangle.
    EXPECT_LT(top.lines[0].baseline, -10);
    EXPECT_GT(top.lines[0].baseline, -lh);
}

TEST_F(TextLayoutTest, PrivateUseGlyphsAreSquaresOfTheFontSize) {
    // Positions in the finished text: a is 0, the two private use characters are 1 and 2, b is 3,
    // the surrogate pair takes 4 and 5, and c is 6. The charX indexes below follow from this.
    std::u16string text = u"a\uE001\uF8FFb";
    text += u"\U000F0001"; // supplementary private use, a surrogate pair
    text += u"c";
    TextLayoutResult r = run(text, 1000);
    EXPECT_FLOAT_EQ(r.charX[2] - r.charX[1], 20);
    EXPECT_FLOAT_EQ(r.charX[3] - r.charX[2], 20);
    EXPECT_FLOAT_EQ(r.charX[5] - r.charX[4], 20); // the pair's first half carries it
    EXPECT_FLOAT_EQ(r.charX[6] - r.charX[5], 0);
    // The neighbours just outside the range: U+F900 follows its last character, U+F8FF, and 0xDFFF
    // comes right before its first, U+E000.
    EXPECT_FALSE(TextLayout::IsPrivateUse(u'\uF900'));
    EXPECT_FALSE(TextLayout::IsPrivateUse(char16_t{0xDFFF}));
}

TEST_F(TextLayoutTest, FontsAreLookedUpInTheGivenFoldersFirst) {
    TempFolder fonts;
    // The copy gets a name of its own, so the font can be found only through the given folder.
    std::filesystem::copy_file(DEJAVU / "DejaVuSans-Bold.ttf", fonts / "Headline.ttf");
    TextLayout withAssets({fonts.path()});
    EXPECT_FLOAT_EQ(withAssets.advance("Headline", 30, u'm'),
                    layout.advance("DejaVuSans-Bold", 30, u'm'));
    // Bold and regular must differ in width; if they were equal, a silent fallback to the default
    // font would pass the check above.
    EXPECT_GT(layout.advance("DejaVuSans-Bold", 30, u'm'), layout.advance("DejaVuSans", 30, u'm'));
}

TEST_F(TextLayoutTest, AMissingFontIsLoggedOnceAndReplacedByTheDefault) {
    // The capture has to be in place before the first request, because the message comes only
    // once.
    LogCapture log;
    const float a = layout.advance("NoSuchFont", 20, u'm');
    // A different character, so the single message holds for the font and not merely for one
    // glyph.
    layout.advance("NoSuchFont", 20, u'q');
    EXPECT_FLOAT_EQ(a, layout.advance("DejaVuSans", 20, u'm'));
    EXPECT_EQ(log.count("NoSuchFont NOT FOUND"), 1);
}

// A plain TEST, so it also runs on machines where the fixture skips.
TEST(TextLayoutWithoutFonts, EstimatesAFixedAdvanceAndStillLaysOut) {
    TempFolder empty;
    LogCapture log;
    // The false must keep the system folders out of the search; otherwise an installed DejaVu
    // would be found and the expected message would not appear.
    TextLayout none({empty.path()}, false);
    TextRequest r;
    std::u16string text = u"No fonts at all";
    r.text = text;
    r.size = 10;
    r.width = 40;
    TextLayoutResult res = none.layout(r);
    EXPECT_TRUE(log.contains("NO FONT FILE FOUND"));
    // "N" and "o" differ in width in a proportional font, so equal steps show that the estimate is
    // in use.
    EXPECT_FLOAT_EQ(res.charX[1] - res.charX[0], res.charX[2] - res.charX[1]);
    EXPECT_GT(res.charX[1], 0);
    // The text has no newline and wrap is not set here, so more than one line also relies on
    // wrapping being on by default.
    EXPECT_GT(res.lineCount(), 1);
    EXPECT_GT(res.lines[0].height, 0);
}

} // namespace
