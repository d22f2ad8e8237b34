// Fades its element with a slider: UpdateAlpha() sets the element's alpha to the slider's
// value (wire it to the slider's onValueChanged).
#pragma once

#include "components/Slider.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace marrowby {

class SlideableAlpha : public Component {
public:
    Ref<Slider> slider;

    void UpdateAlpha();

protected:
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby
