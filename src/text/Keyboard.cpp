#include "text/Keyboard.h"

#include "platform/core/Element.h"
#include "platform/core/Singleton.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"

namespace marrowby {

Ref<Keyboard> Keyboard::singleton;
Ref<Element> Keyboard::returnKey;
Ref<Image> Keyboard::returnKeyImage;
bool Keyboard::wordDeleted = false;
float Keyboard::highlightRelativeScale = 1;
Ref<Element> Keyboard::staticSpecialKeyTemplate;

namespace {

const bool staticsRegistered = Statics::add([] {
    Keyboard::singleton.reset();
    Keyboard::returnKey.reset();
    Keyboard::returnKeyImage.reset();
    Keyboard::wordDeleted = false;
    Keyboard::highlightRelativeScale = 1;
    Keyboard::staticSpecialKeyTemplate.reset();
});

} // namespace

Keyboard::Keyboard() {
    (void)staticsRegistered;
}

Keyboard::Keyboard(const Keyboard& other)
    : Component(other), keyHeight(other.keyHeight), textEntryBox(other.textEntryBox),
      keyTemplate(other.keyTemplate), keySpecialTemplate(other.keySpecialTemplate),
      deleteWordButton(other.deleteWordButton), undoDeleteButton(other.undoDeleteButton),
      emojiKeyboard(other.emojiKeyboard), cursor(other.cursor),
      accentsBackground(other.accentsBackground), accentsSelection(other.accentsSelection) {}

Keyboard::~Keyboard() = default;

void Keyboard::onDestroy() {
    if (singleton == this) singleton.reset();
}

void Keyboard::remapRefs(const CloneMap& map) {
    map.remap(keyTemplate);
    map.remap(keySpecialTemplate);
    map.remap(deleteWordButton);
    map.remap(undoDeleteButton);
    map.remap(accentsBackground);
    map.remap(accentsSelection);
}

} // namespace marrowby
