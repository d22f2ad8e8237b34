/*
 * Builds the grid of picture buttons once, then waits for a click. Each copy's messenger carries
 * its sprite's index and points back at this element, so a click comes back as Clicked(index),
 * which indexes the same sprite list. The list must therefore keep its order after the first
 * frame. The chosen sprite goes into a static that all selectors share, so a later choice replaces
 * an earlier one.
 */
#include "components/StaticImageSelector.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"

namespace marrowby {

SpritePtr StaticImageSelector::lastSelectedSprite;

namespace {
// Drops the shared sprite when the statics are reset, so a choice does not carry over into the
// next engine.
const bool registered = Statics::add([] { StaticImageSelector::lastSelectedSprite.reset(); });
} // namespace

// Four to a row gives 540 / 3 = 180: the first and last centres lie 540 apart, with three gaps
// between them.
float StaticImageSelector::pitch() const {
    // One picture to a row has no neighbour to space from; it keeps the full row's pitch
    // instead of dividing by zero.
    return 540.0f / static_cast<float>(spritesPerRow > 1 ? spritesPerRow - 1 : 1);
}

void StaticImageSelector::start() {
    (void)registered;
    Element* original = buttonTemplate.get();
    if (!original) {
        Log::line("StaticImageSelector: '" + element()->name() + "' has no button template");
        return;
    }
    // The grid arithmetic divides by spritesPerRow and takes remainders with it, so zero must not
    // get past here.
    if (spritesPerRow < 1) {
        Log::line("StaticImageSelector: '" + element()->name() +
                  "' needs at least one sprite per row, has " + std::to_string(spritesPerRow));
        return;
    }
    const float a = pitch();
    for (size_t i = 0; i < selectableSprites.size(); ++i) {
        const int n = static_cast<int>(i);
        Element* button = Element::instantiate(*original, element());
        button->setName(original->name() + " " + std::to_string(n));
        button->setActive(true);
        // Sized first: a template without a rectangle gets one here, and the position
        // must be set on that rectangle.
        button->setSizeDelta({a * 1.1f, a * 1.1f});
        // With four to a row the pitch is 180, so button 5 falls in column 1, row 1: x = 180 - 270
        // = -90 and y = 380 - 180 = 200.
        button->setLocalPosition({a * static_cast<float>(n % spritesPerRow) - 270,
                                  380 - a * static_cast<float>(n / spritesPerRow), 0});
        button->setLocalScale({1, 1, 1});
        if (Image* picture = button->findComponentInChildren<Image>(true))
            picture->sprite = selectableSprites[i];
        if (ClickMessenger* messenger = button->findComponentInChildren<ClickMessenger>(true)) {
            messenger->index = n;
            messenger->clickDelegate = element();
        }
        buttons_.emplace_back(button);
    }
}

void StaticImageSelector::Clicked(int index) {
    Log::line("TAPPED: " + std::to_string(index));
    // An index outside the list keeps the previous sprite, but the steps below still run and the
    // picker still closes.
    if (index >= 0 && static_cast<size_t>(index) < selectableSprites.size())
        lastSelectedSprite = selectableSprites[static_cast<size_t>(index)];
    if (Element* shown = toActivateOnSelection.get()) {
        shown->setActive(true);
        // The receiver is told only when there is also an element to show, and after that element
        // is active.
        if (Element* notified = toNotifyOnSelection.get())
            notified->send<ImageSelectedReceiver>(
                [](ImageSelectedReceiver& r) { r.ImageSelected(); });
    }
    element()->setActive(false);
    if (!name.empty()) {
        Prefs& prefs = Engine::current().prefs();
        prefs.SetInt(name, 1);
        prefs.Save();
    }
}

void StaticImageSelector::remapRefs(const CloneMap& map) {
    map.remap(buttonTemplate);
    map.remap(toActivateOnSelection);
    map.remap(toNotifyOnSelection);
}

} // namespace marrowby
