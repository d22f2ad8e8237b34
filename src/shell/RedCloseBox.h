// The close control of full-screen pages: a tap goes back in the scene history. Every box that
// is shown counts itself in numCloseBoxesEnabled while it is up (hidden or destroyed boxes do
// not), so other parts can tell whether a page is open over the scene.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class Element;

class RedCloseBox : public Component {
public:
    // Close boxes currently shown.
    static int numCloseBoxesEnabled;
    static bool windowIsOpen() { return numCloseBoxesEnabled > 0; }

    // Bound to the box's tap.
    static void Close();
    // Bound to the box's press and release: the interface clicks.
    static void PressSound();
    static void ReleaseSound();

    // A close box in the top-right corner of a page (an interface element in reference
    // units), wired to Close and to the clicks.
    static Element* Create(Element* page);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace marrowby
