// Small labels must draw every glyph they lay out. Each case shows a short text for a few
// frames (long enough for the software renderer to settle on its shortcuts), then switches
// to digits whose glyphs are new to the atlas, and looks for ink in every character's cell.
#include "platform/core/Element.h"
#include "platform/core/TextLayout.h"
#include "platform/core/Visuals.h"
#include "platform/sdl/support/Offscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace marrowby {
namespace {

using test::Offscreen;

constexpr int WIDTH = 320, HEIGHT = 240;
constexpr float LEFT = 10;
const float SIZES[] = {8, 10, 12, 14, 16, 18};

struct Row {
    Label* label;
    float bottom; // screen pixels from the bottom of the picture
    float height;
};

// Pixels of [x0, x1) × [y0, y1) (rows from the top) clearly brighter than the black clear.
int inkIn(const Offscreen& v, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const test::Rgba p = v.pixel(x, y);
            if (std::max({p.r, p.g, p.b}) >= 60) ++n;
        }
    return n;
}

std::string narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

TEST(LabelGlyphs, EveryDigitOfASmallLabelHasInkInItsCell) {
    struct Case {
        const char* what;
        Color color;
        float groupAlpha;
    };
    const Case cases[] = {
        {"opaque white", Color::white(), 1},
        {"white at 0.8 alpha", Color(1, 1, 1, 0.8f), 1},
        {"green under a group alpha of 0.6", Color(0, 1, 0), 0.6f},
        {"grey at 0.76 alpha under a group alpha of 0.9", Color(0.8f, 0.8f, 0.8f, 0.76f), 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Offscreen view(WIDTH, HEIGHT);
        Element* group = Element::create("group");
        group->addComponent<GroupAlpha>([&](GroupAlpha& g) { g.setAlpha(c.groupAlpha); });
        std::vector<Row> rows;
        float top = 4;
        for (float size : SIZES) {
            const float h = std::ceil(size * 1.4f);
            Element* e = Element::create("label", group);
            e->setAnchors({0, 0}, {0, 0});
            e->setPivot({0, 0});
            e->setSizeDelta({WIDTH - 2 * LEFT, h});
            const float bottom = HEIGHT - top - h;
            e->setAnchoredPosition({LEFT, bottom});
            Label* l = e->addComponent<Label>([&](Label& lb) {
                lb.text = u"$1";
                lb.fontSize = size;
                lb.color = c.color;
            });
            rows.push_back({l, bottom, h});
            top += h + 4;
        }
        for (int i = 0; i < 3; ++i) view.frame();
        // New glyphs join the atlas pages the earlier frames drew from.
        for (Row& r : rows) r.label->text = u"$260 0123456789";
        view.frame();
        view.frame();

        TextLayout& layout = view.harness().textLayout();
        for (const Row& r : rows) {
            const Label& l = *r.label;
            TextRequest req;
            req.text = l.text;
            req.font = l.font;
            req.size = l.fontSize;
            req.hAlign = l.hAlign;
            req.vAlign = l.vAlign;
            req.wrap = l.wrap;
            req.width = WIDTH - 2 * LEFT;
            req.height = r.height;
            const TextLayoutResult lay = layout.layout(req);
            ASSERT_EQ(lay.lineCount(), 1) << "size " << l.fontSize;
            const int y0 = static_cast<int>(HEIGHT - r.bottom - r.height);
            const int y1 = static_cast<int>(std::ceil(HEIGHT - r.bottom));
            for (size_t i = 0; i < l.text.size(); ++i) {
                if (l.text[i] == u' ') continue;
                const int x0 = static_cast<int>(std::floor(LEFT + lay.charX[i]));
                const int x1 = static_cast<int>(std::ceil(LEFT + lay.charX[i + 1]));
                EXPECT_GE(inkIn(view, x0, y0, x1, y1), 3)
                    << "'" << narrow(l.text.substr(i, 1)) << "' (character " << i << " of \""
                    << narrow(l.text) << "\") at size " << l.fontSize << " has no ink";
            }
        }
    }
}

} // namespace
} // namespace marrowby
