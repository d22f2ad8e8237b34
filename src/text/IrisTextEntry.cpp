/*
 * Fills the dialog's hook table with functions that act on the keyboard, the caret and the text
 * boxes. attachTextBox makes a box and hands it out as a plain Component, so the hooks that get
 * one back check its type through asBox. The keyboard and the caret are looked up at call time,
 * not captured, which lets the hooks be installed before either exists.
 */
#include "text/IrisTextEntry.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/Visuals.h"
#include "text/Cursor.h"
#include "text/Droplet.h"
#include "text/Keyboard.h"
#include "text/ResizeToText.h"
#include "text/TextEntryBox.h"
#include "ui/Iris.h"

namespace marrowby {

namespace {

// Null passes through without a log line; a component of another type is logged. Both give null,
// so callers need a single check.
TextEntryBox* asBox(Component* c) {
    auto* box = dynamic_cast<TextEntryBox*>(c);
    if (c && !box) Log::line("IRIS: THE PROMPT'S FIELD IS NO TEXT BOX");
    return box;
}

// A prompt's field becomes a one-line text box that works while the dialog is up. The field's
// text content (the label's parent) grows with the text inside the field's scroll view.
Component* attachTextBox(Element* field, Label* text) {
    if (!field || !text) return nullptr;
    // Content that already has a ResizeToText keeps it, and a label directly under the field gets
    // none, or the field itself would be resized.
    if (Element* content = text->element()->parent(); content && content != field)
        if (!content->findComponent<ResizeToText>())
            content->addComponent<ResizeToText>([&](ResizeToText& r) { r.text = text; });
    return field->addComponent<TextEntryBox>([](TextEntryBox& b) {
        b.isSingleLine = true;
        b.isInAlert = true;
    });
}

} // namespace

void IrisTextEntry::Connect() {
    IrisTextHooks& hooks = Iris::textHooks;
    hooks.attachTextBox = attachTextBox;
    hooks.keyboardBox = []() -> Component* {
        Keyboard* k = Keyboard::singleton.get();
        return k ? k->textEntryBox.get() : nullptr;
    };
    hooks.caretIndex = []() -> std::optional<int> {
        if (Cursor* c = Cursor::singleton.get()) return c->lastCharIndex;
        return std::nullopt;
    };
    hooks.delayedGainFocus = [](Component* c) {
        if (TextEntryBox* box = asBox(c)) box->DelayedGainFocus(true);
    };
    hooks.setMaxLength = [](Component* c, int maxLength) {
        if (TextEntryBox* box = asBox(c)) box->maxLength = maxLength;
    };
    hooks.restoreFocus = [](Component* c, int charIndex) {
        TextEntryBox* box = asBox(c);
        if (!box) return;
        box->GainFocus();
        // The index is set after GainFocus, so the caret ends at the saved place whatever taking
        // focus did to it.
        if (Cursor* caret = Cursor::singleton.get()) {
            caret->lastCharIndex = charIndex;
            caret->MoveToLastCharIndex(true, true);
        }
    };
    hooks.releaseFocus = [] {
        // Without its textEntryBox the keyboard ignores presses, because PointerDown returns
        // early.
        if (Keyboard* k = Keyboard::singleton.get()) k->textEntryBox.reset();
        if (Cursor* caret = Cursor::singleton.get()) {
            if (Droplet* d = caret->droplet.get()) d->SetShown(false);
            Util::SetAlpha(caret->element(), 0);
        }
    };
    hooks.alertClosed = [] { Cursor::alertShowingCursor = false; };
}

} // namespace marrowby
