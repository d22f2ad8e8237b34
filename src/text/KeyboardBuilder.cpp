/*
 * Builds the on-screen keyboard's element tree and joins its components to each other. Build
 * creates the elements first, then adds the components in order of need: the keyboard, the caret's
 * handle, the caret, and last the emoji panel and the pointer listeners. Presses on the board and
 * taps on the two editing buttons go to the one Keyboard component. Ensure reuses a keyboard that
 * already stands in the dialog's typing layer, so repeated calls do not stack up a second one.
 */
#include "text/KeyboardBuilder.h"

#include "components/PointerHeldNonGUI.h"
#include "components/SlidableDown.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "text/Cursor.h"
#include "text/Droplet.h"
#include "text/EmojiKeyboardBuilder.h"
#include "text/Keyboard.h"
#include "ui/Iris.h"
#include "ui/Pictures.h"

namespace marrowby {

namespace {

constexpr Color BACKDROP{0.14f, 0.16f, 0.19f};
constexpr Color KEY_INK = Color::white();
constexpr Color ACCENTS_BACKDROP{0.36f, 0.40f, 0.47f};
// The icon keys' backgrounds, as the text boxes light the return key (TextEntryBox).
constexpr float SPECIAL_KEY_ALPHA = 35.0f / 255.0f;
constexpr Color CARET{0.24f, 0.56f, 0.98f};

Element* node(const char* name, Element* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
              Vec2 position, Vec2 size) {
    Element* e = Element::create(name, parent);
    e->setAnchors(anchorMin, anchorMax);
    e->setPivot(pivot);
    e->setSizeDelta(size);
    e->setAnchoredPosition(position);
    return e;
}

// Returns the image so that a caller can go on to set its colour or aspect. Pass false for
// catchesTaps on anything laid over the board, so that the press reaches the board's backdrop.
Image* picture(Element* e, const char* name, bool catchesTaps) {
    return e->addComponent<Image>([&](Image& i) {
        i.sprite = Pictures::Get(name);
        i.raycastTarget = catchesTaps;
    });
}

// An editing button standing on the keyboard's top edge at x from the middle.
Element* editingButton(const char* name, const char* art, Element* parent, float x) {
    // Centred on x and 150 wide: at -100 and 100 the two buttons span -175 to -25 and 25 to 175, a
    // gap of 50.
    Element* b = node(name, parent, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 0}, {150, 60});
    picture(b, art, true);
    // Hidden until a deletion in KeyboardEditing.cpp shows it.
    b->setActive(false);
    return b;
}

} // namespace

KeyboardBuilder::Parts KeyboardBuilder::Build(Element* parent) {
    const float height = static_cast<float>(KEY_HEIGHT * 4);

    // The keyboard's own backdrop takes every press on it; its alpha is the keyboard's alpha
    // (0 while the emoji panel covers it, which silences the keys' hold detectors).
    Element* board =
        node("Keyboard", parent, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {WIDTH, height});
    board->addComponent<Image>([](Image& i) { i.color = BACKDROP; });

    // One key of a ten-key row: 640 / 10 = 64 wide, 84 high. The accent backdrop and marker below
    // repeat that size as literals, so change them together.
    Element* keyTemplate = node("KeyTemplate", board, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0},
                                {WIDTH / 10, static_cast<float>(KEY_HEIGHT)});
    Label* keyLabel = keyTemplate->addComponent<Label>([](Label& l) {
        l.color = KEY_INK;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        l.wrap = false;
        l.raycastTarget = false;
    });
    keyTemplate->addComponent<PointerHeldNonGUI>([](PointerHeldNonGUI& p) { p.disabled = true; });
    keyTemplate->setActive(false);

    Element* special =
        node("SpecialKeyTemplate", board, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {90, 90});
    picture(special, "key_special_background", false)->color = {1, 1, 1, SPECIAL_KEY_ALPHA};
    // Must stay the template's first child, because Keyboard expects the image there. 80 inside 90
    // leaves a margin of 5 on each side.
    Element* icon =
        node("Icon", special, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    picture(icon, "key_shift_off", false)->preserveAspect = true;
    special->setActive(false);

    Element* accentsBackground =
        node("AccentsBackground", board, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {64, 84});
    // Darkened, so the accents show in the keys' own white ink.
    picture(accentsBackground, "accents_background", false)->color = ACCENTS_BACKDROP;
    accentsBackground->setActive(false);
    Element* accentsSelection =
        node("AccentsSelection", board, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {64, 84});
    picture(accentsSelection, "accents_selection", false);
    accentsSelection->setActive(false);

    Element* deleteWord = editingButton("DeleteWordButton", "button_delete_word", parent, -100);
    Element* undo = editingButton("UndoDeleteButton", "button_undo", parent, 100);

    Element* caret =
        node("Caret", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4, 40});
    caret->addComponent<Image>([](Image& i) {
        i.color = CARET;
        i.raycastTarget = false;
    });
    // The pivot is at the top middle, so the handle hangs below the point it is placed at, while
    // the caret is centred on its own.
    Element* handle =
        node("CaretHandle", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {24, 32});
    picture(handle, "caret_droplet", true);

    auto* slide = board->addComponent<SlidableDown>([](SlidableDown& s) { s.disabled = true; });
    (void)slide;

    Parts parts;
    parts.keyboard = board->addComponent<Keyboard>([&](Keyboard& k) {
        k.keyHeight = KEY_HEIGHT;
        k.keyTemplate = keyLabel;
        k.keySpecialTemplate = special;
        k.deleteWordButton = deleteWord;
        k.undoDeleteButton = undo;
        k.accentsBackground = accentsBackground;
        k.accentsSelection = accentsSelection;
    });
    // The handle comes before the caret, which keeps a pointer to it; both need the finished
    // keyboard.
    parts.droplet = handle->addComponent<Droplet>([&](Droplet& d) { d.keyboard = parts.keyboard; });
    parts.cursor = caret->addComponent<Cursor>([&](Cursor& c) {
        c.keyboard = parts.keyboard;
        c.droplet = parts.droplet;
    });
    if (!parts.keyboard) return parts;
    // Closes the circle: the caret needed the keyboard first, so this link cannot be set in the
    // keyboard's own initialiser.
    parts.keyboard->cursor = parts.cursor;
    EmojiKeyboardBuilder::Build(parts.keyboard);

    // The listeners hold this reference by value and look it up at each event, since parts is gone
    // once Build returns; an event after the keyboard's end does nothing.
    Ref<Keyboard> self = parts.keyboard;
    Util::AddEventTriggerListener(board, PointerEventKind::Down, [self] {
        if (Keyboard* k = self.get()) k->PointerDown();
    });
    Util::AddEventTriggerListener(board, PointerEventKind::Up, [self] {
        if (Keyboard* k = self.get()) k->PointerUp();
    });
    Util::AddEventTriggerListener(deleteWord, PointerEventKind::Click, [self] {
        if (Keyboard* k = self.get()) k->DeleteWordAction();
    });
    // Undo only queues the deleted text for the keyboard's next update, whereas the word button
    // edits the label at once.
    Util::AddEventTriggerListener(undo, PointerEventKind::Click, [self] {
        if (Keyboard* k = self.get()) k->UndeleteAction();
    });
    return parts;
}

Keyboard* KeyboardBuilder::Ensure() {
    Iris* dialog = Iris::singleton.get();
    Element* typing = dialog ? dialog->typing.get() : nullptr;
    if (!typing) return nullptr;
    // The typing layer is hidden while no box has focus, so the search has to include inactive
    // elements, or a second keyboard would be built.
    if (auto* existing = typing->findComponentInChildren<Keyboard>(true)) return existing;
    return Build(typing).keyboard;
}

} // namespace marrowby
