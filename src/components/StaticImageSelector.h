// A picture picker: on its first frame it lays out one copy of a picture-button template per
// selectable sprite in a grid under its element (rows of spritesPerRow across 540 reference
// units, from the top-left). A click on a picture records it, optionally shows another element
// and tells a third, hides the picker and marks the choice in a preference.
#pragma once

#include "components/ClickMessenger.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"

#include <string>
#include <vector>

namespace marrowby {

// Receives "ImageSelected" from a StaticImageSelector.
struct ImageSelectedReceiver {
    virtual ~ImageSelectedReceiver() = default;
    virtual void ImageSelected() = 0;
};

class StaticImageSelector : public Component, public ClickedReceiver {
public:
    // A picture button (an image, and a ClickMessenger to report the click); copied per sprite.
    Ref<Element> buttonTemplate;
    int spritesPerRow = 4;
    Ref<Element> toActivateOnSelection;
    Ref<Element> toNotifyOnSelection;
    // Preference key set to 1 once a picture was chosen; empty for none.
    std::string name;
    std::vector<SpritePtr> selectableSprites;

    // The sprite of the last picture chosen in any selector (none before the first).
    static SpritePtr lastSelectedSprite;

    // The grid pitch in reference units: 540 / (spritesPerRow - 1); 540 for a single column.
    float pitch() const;
    // The copies made on the first frame, in sprite order.
    const std::vector<Ref<Element>>& buttons() const { return buttons_; }

    void Clicked(int index) override;

protected:
    void start() override;
    void remapRefs(const CloneMap& map) override;

private:
    std::vector<Ref<Element>> buttons_;
};

} // namespace marrowby
