#include "text/TextEntryBox.h"

#include "components/SlidableDown.h"
#include "foundation/EndHack.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "text/Cursor.h"
#include "text/Droplet.h"
#include "text/Keyboard.h"
#include "text/ResizeToText.h"
#include "ui/Iris.h"
#include "ui/RectUtil.h"

#include <string>

namespace marrowby {

Ref<TextEntryBox> TextEntryBox::activeBox;
int TextEntryBox::nextIndexNum = 0;

namespace {

const bool staticsRegistered = Statics::add([] {
    TextEntryBox::activeBox.reset();
    TextEntryBox::nextIndexNum = 0;
});

const char* trueFalse(bool b) {
    return b ? "True" : "False";
}

Keyboard* keyboardOf(const Cursor* caret) {
    Keyboard* k = caret ? caret->keyboard.get() : nullptr;
    return k ? k : Keyboard::singleton.get();
}

void hideHandle(const Cursor* caret) {
    if (Droplet* d = caret ? caret->droplet.get() : nullptr) d->SetShown(false);
}

} // namespace

void TextEntryBox::start() {
    (void)staticsRegistered;
    indexNum = nextIndexNum++;
    Ref<TextEntryBox> self = this;
    Util::AddEventTriggerListener(element(), PointerEventKind::Click, [self] {
        if (TextEntryBox* b = self.get()) b->GainFocusFromClick();
    });
    Log::line("STARTING TEXTENTRYBOX[" + std::to_string(indexNum) +
              "]: " + trueFalse(hasInitialFocus));
    if (hasInitialFocus) startRoutine(GainFocus0(false));
    // The caret stands on the scrolled text, not in it: when the text scrolls, it follows.
    if (Element* v = scrollViewElement())
        if (ScrollView* view = v->findComponent<ScrollView>())
            view->addPositionListener([self](Vec2) {
                TextEntryBox* b = self.get();
                Keyboard* kb = Keyboard::singleton.get();
                if (b && kb && kb->textEntryBox.get() == b) b->ObjectMoved();
            });
}

Label* TextEntryBox::label() const {
    return element()->findComponentInChildren<Label>(true);
}

Element* TextEntryBox::scrollViewElement() const {
    ScrollView* view = element()->findComponentInChildren<ScrollView>(true);
    return view ? view->element() : nullptr;
}

Element* TextEntryBox::contentElement() const {
    if (ResizeToText* r = element()->findComponentInChildren<ResizeToText>(true))
        return r->element();
    ScrollView* view = element()->findComponentInChildren<ScrollView>(true);
    return view ? view->content.get() : nullptr;
}

void TextEntryBox::GainFocus() {
    Log::line("GAINFOCUS CALLED[" + std::to_string(indexNum) + "]");
    activeBox = this;
    // The keyboard and the caret live in the dialog's typing layer, hidden while no box has
    // focus; shown first, they are awake for the rest of this call.
    if (Iris* d = Iris::singleton.get())
        if (Element* typing = d->typing.get()) typing->setActive(true);
    Cursor* caret = Cursor::singleton.get();
    if (!caret || !caret->droplet) return;
    Keyboard* kb = keyboardOf(caret);

    // A single-line box has no use for the return key: it is shown dimmed.
    const float keyAlpha = isSingleLine ? RETURN_DIMMED * RETURN_KEY_ALPHA : RETURN_KEY_ALPHA;
    const float iconAlpha = isSingleLine ? RETURN_DIMMED : 1.0f;
    Util::SetAlpha(Keyboard::returnKey.get(), keyAlpha);
    if (Image* icon = Keyboard::returnKeyImage.get()) Util::SetAlpha(icon->element(), iconAlpha);
    if (Element* v = scrollViewElement())
        if (ScrollView* view = v->findComponent<ScrollView>()) view->vertical = !isSingleLine;

    if (kb) {
        kb->textToEdit = label();
        kb->textEntryBox = this;
    }
    caret->endChecked = false;
    Cursor::alertShowingCursor = isInAlert;
    hideHandle(caret);

    Element* kbElement = kb ? kb->element() : nullptr;
    Element* emoji = kb ? kb->emojiPanel() : nullptr;
    if (bottomEdgeLinkedToKeyboard && kbElement) {
        // The top edge stays: the box now ends where the keyboard begins.
        element()->setOffsetMin({element()->offsetMin().x, kbElement->rect().height});
        if (SlidableDown* s = kbElement->findComponent<SlidableDown>()) s->aboveRT = element();
        if (SlidableDown* s = emoji ? emoji->findComponent<SlidableDown>() : nullptr)
            s->aboveRT = element();
    }
    if (kb) kb->SetSlideableDown(hasCollapsableKeyboard);
    RectUtil::SetOffsetMinY(kbElement, 0);
    RectUtil::SetY(emoji, 0);
    Log::line("FOCUS GAINED[" + std::to_string(indexNum) + "]");
}

void TextEntryBox::onDisable() {
    // Its panel closed or its scene left: the keyboard would otherwise stay up over whatever
    // comes next (the layer survives scene loads) and take its taps.
    if (activeBox.get() != this) return;
    activeBox.reset();
    if (Iris* d = Iris::singleton.get())
        if (Element* typing = d->typing.get()) typing->setActive(false);
}

void TextEntryBox::GainFocusFromClick() {
    GainFocus();
    Cursor::reprocessLastMouseDownPosition = true;
}

void TextEntryBox::DelayedGainFocus(bool moveToEndOfText) {
    startRoutine(GainFocus0(moveToEndOfText));
}

Routine TextEntryBox::GainFocus0(bool moveToEndOfText) {
    co_await Wait(FOCUS_DELAY_SECONDS);
    GainFocus();
    if (!moveToEndOfText) co_return;
    Cursor* caret = Cursor::singleton.get();
    Keyboard* kb = keyboardOf(caret);
    Log::line(std::string("ZZZZZ: ") + trueFalse(caret != nullptr) + " " +
              trueFalse(kb != nullptr));
    Label* l = label();
    if (!caret || !l) co_return;
    // A label that already carries the suffix still gets the caret after the user's text.
    caret->lastCharIndex =
        EndsWithEndHack(l->text) ? UserTextLength(l->text) : static_cast<int>(l->text.size());
    caret->MoveToLastCharIndex(true, true);
}

void TextEntryBox::ObjectMoved() {
    Cursor* caret = Cursor::singleton.get();
    if (!caret) return;
    hideHandle(caret);
    caret->MoveToLastCharIndex(true, true);
}

} // namespace marrowby
