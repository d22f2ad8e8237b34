/*
 * Keeps up to four finished text layouts and converts points between layout and label coordinates.
 * Of searches the shared cache for an entry that matches the label and its current settings; on a
 * miss it runs the engine's layout and overwrites the entry used longest ago. Clear, registered
 * with Statics, resets the entries and the use counter together, so old stamps never compete with
 * new ones.
 */
#include "text/LabelLayout.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"

#include <array>
#include <string>

namespace marrowby {

namespace {

// What a layout depends on besides the label itself.
struct Key {
    const TextLayout* layout = nullptr;
    std::u16string text;
    std::string font;
    float size = 0;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    float width = 0;
    float height = 0;
    bool operator==(const Key&) const = default;
};

struct Entry {
    Ref<const Label> label;
    Key key;
    std::shared_ptr<const TextLayoutResult> result;
    uint64_t used = 0;
};

// A handful: the edited label, the dialog's fields and the odd label measured beside them.
std::array<Entry, 4> cache;
uint64_t useCount = 0;

const bool staticsRegistered = Statics::add([] { LabelLayout::Clear(); });

} // namespace

std::shared_ptr<const TextLayoutResult> LabelLayout::Of(const Label& label) {
    (void)staticsRegistered;
    TextLayout& engineLayout = Engine::current().textLayout();
    const Rect r = label.element()->rect();
    ++useCount;
    Entry* oldest = &cache[0];
    for (Entry& e : cache) {
        const Key& k = e.key;
        // A label setting that affects the layout has to be in Key, in this test and in the
        // request below; left out of the test, a change to it would give back the old result.
        if (e.label.get() == &label && k.layout == &engineLayout && k.text == label.text &&
            k.font == label.font && k.size == label.fontSize && k.hAlign == label.hAlign &&
            k.vAlign == label.vAlign && k.wrap == label.wrap && k.width == r.width &&
            k.height == r.height) {
            e.used = useCount;
            return e.result;
        }
        // Empty entries carry stamp 0 and are therefore filled first. With stamps 7, 3, 9 and 5
        // the second entry is replaced.
        if (e.used < oldest->used) oldest = &e;
    }
    TextRequest req;
    req.text = label.text;
    req.font = label.font;
    req.size = label.fontSize;
    req.hAlign = label.hAlign;
    req.vAlign = label.vAlign;
    req.wrap = label.wrap;
    req.width = r.width;
    req.height = r.height;
    auto result = std::make_shared<const TextLayoutResult>(engineLayout.layout(req));
    oldest->label = &label;
    oldest->key = Key{&engineLayout, label.text, label.font, label.fontSize, label.hAlign,
                      label.vAlign,  label.wrap, r.width,    r.height};
    oldest->result = result;
    oldest->used = useCount;
    return result;
}

Vec3 LabelLayout::ToLocal(const Label& label, Vec2 p) {
    const Rect r = label.element()->rect();
    // Layout y is negative below the top edge: with yMax at 50, a point at y -20 lands at local y
    // 30.
    return {r.xMin() + p.x, r.yMax() + p.y, 0};
}

Vec2 LabelLayout::FromLocal(const Label& label, Vec3 p) {
    const Rect r = label.element()->rect();
    return {p.x - r.xMin(), p.y - r.yMax()};
}

void LabelLayout::Clear() {
    for (Entry& e : cache) e = Entry{};
    useCount = 0;
}

} // namespace marrowby
