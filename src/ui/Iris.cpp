/*
 * Runs the single modal panel and the status banner from static calls that act on one live
 * component. An opener fills the labels, activates the panel through openFaded and records the
 * kind of dialog in the static type; lateUpdate then sizes the panel to its text and buttons. Hide
 * is the common way out: it acts on the scene flags, settles the keyboard focus, resets the panel
 * and last hands prompt input to its callback. Button actions run after Hide, from slots that Hide
 * leaves filled, so both callbacks and actions can open the next dialog.
 */
#include "ui/Iris.h"

#include "anim/CustomAnimator.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/TextLayout.h"
#include "platform/core/Visuals.h"
#include "ui/IrisPanel.h"
#include "ui/RectUtil.h"

#include <algorithm>

namespace marrowby {

// These initial values are repeated in the reset registered below. A new static needs an entry in
// both places, or it carries its value from one engine into the next.
Ref<Iris> Iris::singleton;
bool Iris::alertVisible = false;
Ref<Component> Iris::activeBoxBeforeAlert;
int Iris::charIndexBeforeAlert = 0;
int Iris::maxLength0 = -1;
int Iris::type = -1;
Iris::SingleTextAction Iris::singleAction;
Iris::DoubleTextAction Iris::doubleAction;
bool Iris::popSceneOnClose = false;
bool Iris::reloadSceneOnClose = false;
IrisSceneHooks Iris::sceneHooks;
IrisTextHooks Iris::textHooks;

namespace {

// The constant exists so that its initialiser registers the reset; its value is never used for a
// decision.
const bool staticsRegistered = Statics::add([] {
    Iris::singleton.reset();
    Iris::alertVisible = false;
    Iris::activeBoxBeforeAlert.reset();
    Iris::charIndexBeforeAlert = 0;
    Iris::maxLength0 = -1;
    Iris::type = -1;
    Iris::singleAction = nullptr;
    Iris::doubleAction = nullptr;
    Iris::popSceneOnClose = false;
    Iris::reloadSceneOnClose = false;
    // A fresh engine is wired again at its start-up.
    Iris::sceneHooks = {};
    Iris::textHooks = {};
});

constexpr float FADE_SECONDS = 0.2f;

void setText(const Ref<Label>& label, std::string_view text) {
    if (Label* l = label.get()) l->text = toUtf16(text);
}

void setActive(const Ref<Element>& e, bool active) {
    if (Element* el = e.get()) el->setActive(active);
}

// Gives null both for a missing button and for one without a label, so callers test the result
// once.
Label* buttonLabel(const Ref<Element>& button) {
    Element* b = button.get();
    return b ? b->findComponentInChildren<Label>(true) : nullptr;
}

bool endsWithEndHack(std::u16string_view s) {
    return EndsWithEndHack(s);
}

// The edited label's text for the caller: the suffix comes off the label itself as well.
std::string takeEditedText(const Ref<Label>& label) {
    Label* l = label.get();
    if (!l) return {};
    // The suffix check must come first: it guarantees that the text is at least as long as
    // END_HACK, without which the unsigned subtraction could wrap to a huge size.
    if (endsWithEndHack(l->text)) l->text.resize(l->text.size() - Iris::END_HACK.size());
    return toUtf8(l->text);
}

} // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void Iris::awake() {
    (void)staticsRegistered;
    if (singleton && singleton.get() != this) {
        // Another scene brought its own copy: the live dialog stays the only one.
        element()->setActive(false);
        return;
    }
    // Reached only by the copy that becomes the live dialog. The panel starts inactive and stays
    // so until openFaded, and the whole root is kept across scene loads because the banner and
    // typing layer live there too.
    singleton = this;
    animator = element()->addComponent<CustomAnimator>();
    element()->setActive(false);
    if (Element* root = metaUI.get()) root->surviveSceneLoads();
}

// Lays the panel out again only when the line count or button count differs from the last pass.
// The explicit heights are not part of that comparison, so openers set lastNumLines to -1, which
// no line count equals, to force a new layout.
void Iris::lateUpdate() {
    const int lines = MessageLineCount();
    const int numBtns = numButtons;
    if (lines == lastNumLines && numBtns == lastNumButtons) {
        fitBody(); // the screen may have changed shape
        return;
    }
    lastNumLines = lines;
    lastNumButtons = numBtns;
    // A fixed height replaces the computed one, while the addition applies to either. With both at
    // 0 the height follows the text and buttons alone.
    int height = explicitBodyHeight != 0 ? explicitBodyHeight : ComputedHeight(lines, numBtns);
    if (explicitHeightAddition != 0) {
        height += explicitHeightAddition;
        Log::line("==== ADDING EXPLICIT HEIGHT: " + std::to_string(explicitHeightAddition));
    }
    layOut(height);
    fitBody();
}

void Iris::fitBody() {
    Element* b = body.get();
    Element* root = metaUI.get();
    if (!b || !root) return;
    // Canvas units are screen pixels over the canvas's scale.
    const float f = root->localScale().x;
    if (f <= 0) return;
    const Screen& screen = Engine::current().screen();
    const Rect safe = screen.safeArea();
    // The offset from the middle of the screen to the middle of the safe area, in canvas units. On
    // a screen 1000 pixels wide with a safe area from 100 to 1000 and a canvas scale of 2, x is
    // (550 - 500) / 2 = 25.
    const Vec2 centre{(safe.center().x - static_cast<float>(screen.width()) / 2) / f,
                      (safe.center().y - static_cast<float>(screen.height()) / 2) / f};
    const Vec2 room{safe.width / f - 2 * IrisPanel::SCREEN_MARGIN,
                    safe.height / f - 2 * IrisPanel::SCREEN_MARGIN};
    const Vec2 size = b->rect().size();
    // The smaller of the two ratios wins, so the whole body fits without distortion, and 1 caps it
    // so a small panel is never enlarged. A body 400 wide in a room of 300 is shown at 0.75 if its
    // height fits at that scale. An empty body or room keeps 1, which also avoids dividing by
    // zero.
    float scale = 1;
    if (size.x > 0 && size.y > 0 && room.x > 0 && room.y > 0)
        scale = std::min({1.0f, room.x / size.x, room.y / size.y});
    // This runs every frame the panel is up, so scale and position are written only when they
    // change.
    if (b->localScale().x != scale || b->localScale().y != scale)
        b->setLocalScale({scale, scale, 1});
    const Vec2 at = b->anchoredPosition();
    if (at.x != centre.x || at.y != centre.y) b->setAnchoredPosition(centre);
}

int Iris::ComputedHeight(int lines, int buttons) {
    // Single precision and a cut toward zero, so the panel sizes match the artwork's layout.
    const float text = 38.35f * static_cast<float>(lines) + 92.0f;
    // Two lines and one button give 38.35 * 2 + 92 = 168.7, cut to 168, then 90 + 168 + 5 = 263.
    // No lines and no buttons give 92 - 19 = 73.
    int height = 90 * buttons + static_cast<int>(text);
    if (lines == 0) height -= 19;
    if (buttons >= 1) height += 5;
    return height;
}

int Iris::MessageLineCount() const {
    const Label* l = message.get();
    if (!l || l->text.empty()) return 0;
    // The count comes from a real layout with the label's own font, wrapping and current
    // rectangle, so a change of label width can change the panel height even when the text stays
    // the same.
    TextRequest req;
    req.text = l->text;
    req.font = l->font;
    req.size = l->fontSize;
    req.hAlign = l->hAlign;
    req.vAlign = l->vAlign;
    req.wrap = l->wrap;
    const Rect r = l->element()->rect();
    req.width = r.width;
    req.height = r.height;
    return Engine::current().textLayout().layout(req).lineCount();
}

void Iris::layOut(int bodyHeight) {
    RectUtil::SetHeight(body.get(), static_cast<float>(bodyHeight));
    // Button 0 on top. A prompt shows button 0 without counting it, so there is always one
    // slot for it at the bottom.
    const int slots = std::max(numButtons, 1);
    // With three buttons, button 0 sits two spacings above the lowest position and button 2 on it.
    // The index is cast to int because slots beyond the count give a negative factor: button 3
    // lands one spacing below.
    for (size_t i = 0; i < buttons.size(); ++i) {
        Element* b = buttons[i].get();
        if (!b) continue;
        const float y =
            IrisPanel::BUTTON_LOWEST_Y +
            IrisPanel::BUTTON_SPACING * static_cast<float>(slots - 1 - static_cast<int>(i));
        b->setAnchoredPosition({0, y});
    }
}

Iris* Iris::dialog(const char* operation) {
    // Null means there is no live dialog; the callers then return without changing the panel.
    Iris* d = singleton.get();
    if (!d) Log::line(std::string("IRIS: NO DIALOG IN THIS SCENE FOR ") + operation);
    return d;
}

// ---- opening ---------------------------------------------------------------------------------

void Iris::Show() {
    Show0(true);
}

void Iris::Show(bool showCloseBox) {
    Show0(showCloseBox);
}

void Iris::Show0(bool showCloseBox) {
    Iris* d = dialog("Show");
    if (!d) return;
    // Forces a layout even if this message has as many lines and buttons as the last one.
    d->lastNumLines = -1;
    setActive(d->closebox, showCloseBox);
    d->openFaded();
    // A message dialog has no box to give the keyboard back to, so Hide will release the focus
    // instead of restoring it.
    activeBoxBeforeAlert.reset();
    type = MESSAGE;
}

void Iris::openFaded() {
    // Shared by messages and prompts. Without an alpha group the panel simply appears at once.
    element()->setActive(true);
    alertVisible = true;
    GroupAlpha* group = alphaGroup.get();
    if (!group) return;
    // The fade starts from fully transparent, also when the panel was already visible with an
    // earlier dialog.
    group->setAlpha(0);
    if (!animator) animator = element()->addComponent<CustomAnimator>();
    CustomAnimator* queue = animator.get();
    if (!queue) {
        group->setAlpha(1); // nothing to fade it with: better shown at once than never
        return;
    }
    {
        // A dialog opened while the last one fades in starts one fade, not a second one after
        // the first. The panel's queue holds only its fades, which carry no callbacks, so no
        // scan of it is running here to be thrown off by the removal.
        std::lock_guard<std::recursive_mutex> hold(queue->animationsLock);
        std::erase_if(queue->animations, [group](const CustomAnimationPtr& step) {
            return step && step->alphaGroup.get() == group;
        });
    }
    auto step = std::make_shared<CustomAnimation>(group, FADE_SECONDS);
    step->alpha2 = 1;
    queue->AddAnimation(step);
}

void Iris::ShowMessageWithoutTitle(std::string_view text) {
    Log::line("ShowMessageWithoutTitle 1: " + std::string(text));
    Log::line(std::string("ShowMessageWithoutTitle 2: ") + (singleton ? "True" : "False"));
    Log::line(std::string("ShowMessageWithoutTitle 3: ") + (alertVisible ? "True" : "False"));
    SetMessageWithoutTitle(text);
    Show();
}

void Iris::ShowMessageWithTitle(std::string_view titleText, std::string_view text) {
    SetTitleAndMessage(titleText, text);
    Show();
}

void Iris::ShowConfirmationAlert(std::string_view text, ButtonAction acceptAction) {
    ShowConfirmationAlert(text, "OK", std::move(acceptAction));
}

void Iris::ShowConfirmationAlert(std::string_view text, std::string_view acceptText,
                                 ButtonAction acceptAction) {
    Iris* d = dialog("ShowConfirmationAlert");
    if (!d) return;
    d->lastNumLines = -1;
    SetMessageWithoutTitle(text);
    // The slots must be emptied before AddButton; done afterwards, this would wipe the action just
    // stored.
    ClearButtons();
    AddButton(acceptText, std::move(acceptAction));
    Show();
}

void Iris::beginPrompt() {
    // Makes the next lateUpdate lay out again, so the explicit height the prompt sets is picked
    // up.
    lastNumLines = -1;
    ClearButtons();
}

void Iris::recordFocus() {
    Component* box = textHooks.keyboardBox ? textHooks.keyboardBox() : nullptr;
    // A prompt opened over a prompt whose own field has the keyboard: the box to give it back
    // to is still the one from before the first prompt (the field is hidden on close).
    if (box && box->element()->isChildOf(element())) return;
    // The index is overwritten only when there is a caret; otherwise the earlier value stays.
    if (textHooks.caretIndex)
        if (std::optional<int> index = textHooks.caretIndex()) charIndexBeforeAlert = *index;
    // Without a keyboard no box had it, whatever an earlier prompt recorded.
    activeBoxBeforeAlert = box;
}

void Iris::showPromptButton(std::optional<std::string_view> text) {
    if (buttons.empty()) return;
    setActive(buttons[0], true);
    // No text leaves the label as it is, as the login prompt does. The button is shown without
    // raising numButtons, which is why layOut reserves at least one slot.
    if (text)
        if (Label* l = buttonLabel(buttons[0])) l->text = toUtf16(*text);
}

void Iris::ShowSingleInput(std::string_view titleText, std::string_view label,
                           SingleTextAction callback) {
    SetTitle(titleText);
    ShowSingleInput(titleText, label, "", "OK", std::move(callback));
}

void Iris::ShowSingleInput(std::string_view titleText, std::string_view label,
                           std::string_view initialText, std::string_view buttonText,
                           SingleTextAction callback) {
    Iris* d = dialog("ShowSingleInput");
    if (!d) return;
    d->beginPrompt();
    SetTitle(titleText);
    d->openSinglePrompt(label, initialText, buttonText);
    // Takes the place of the computed height until Hide sets it back to 0.
    d->explicitBodyHeight = SINGLE_INPUT_HEIGHT;
    d->finishSinglePrompt(std::move(callback));
}

void Iris::ShowSingleInputWithMessagePrompt(std::string_view titleText, std::string_view text,
                                            std::string_view label, std::string_view initialText,
                                            std::string_view buttonText,
                                            SingleTextAction callback) {
    Iris* d = dialog("ShowSingleInputWithMessagePrompt");
    if (!d) return;
    d->beginPrompt();
    SetTitleAndMessage(titleText, text);
    d->openSinglePrompt(label, initialText, buttonText);
    // Comes on top of the computed height: with explicitBodyHeight at 0, a two-line message and no
    // counted buttons give 168 + 220 = 388.
    d->explicitHeightAddition = MESSAGE_PROMPT_ADDITION;
    d->finishSinglePrompt(std::move(callback));
}

void Iris::openSinglePrompt(std::string_view label, std::string_view initialText,
                            std::string_view buttonText) {
    setText(singleInputLabel, label);
    setText(singleText, initialText);
    openFaded();
    setActive(singleField, true);
    // The button's press reaches the callback through Hide(true): no count, no action.
    showPromptButton(buttonText);
}

void Iris::finishSinglePrompt(SingleTextAction callback) {
    // The focus is recorded before the prompt's own box asks for the keyboard, so that the box
    // remembered is the one in use before the prompt.
    recordFocus();
    Component* box = defaultSingleTextBox.get();
    if (box && textHooks.delayedGainFocus) textHooks.delayedGainFocus(box);
    // The box keeps the limit afterwards, until another one is copied into it.
    if (maxLength0 != -1 && box && textHooks.setMaxLength) textHooks.setMaxLength(box, maxLength0);
    type = SINGLE;
    singleAction = std::move(callback);
}

void Iris::ShowLogin(DoubleTextAction callback) {
    Iris* d = dialog("ShowLogin");
    if (!d) return;
    d->beginPrompt();
    SetTitle("Login");
    // Label 1 is the password and label 2 the user name. Hide passes loginText1 first and
    // loginText2 second, so the callback's arguments follow the field numbers.
    setText(d->loginLabel1, "Password:");
    setText(d->loginLabel2, "Username:");
    d->openFaded();
    d->explicitBodyHeight = LOGIN_HEIGHT;
    setActive(d->loginFields, true);
    d->showPromptButton(std::nullopt);
    d->recordFocus();
    Component* box = d->defaultLoginTextBox.get();
    if (box && textHooks.delayedGainFocus) textHooks.delayedGainFocus(box);
    type = LOGIN;
    doubleAction = std::move(callback);
}

void Iris::ShowStatusMessage(std::string_view text) {
    Iris* d = dialog("ShowStatusMessage");
    if (!d) return;
    d->lastNumLines = -1;
    ClearButtons();
    alertVisible = true;
    setText(d->statusAlertMessage, text);
    setActive(d->statusAlert, true);
    // The panel is deactivated directly, not through Hide, so no prompt callback runs, the scene
    // flags stay set and alertVisible remains true for the banner.
    d->element()->setActive(false);
}

void Iris::HideStatusMessage() {
    // Cleared even when there is no live dialog, so controls elsewhere accept presses again.
    alertVisible = false;
    if (Iris* d = singleton.get()) setActive(d->statusAlert, false);
}

// ---- building blocks -------------------------------------------------------------------------

void Iris::SetTitle(std::string_view titleText) {
    if (Iris* d = dialog("SetTitle")) setText(d->title, titleText);
}

void Iris::SetMessageWithoutTitle(std::string_view text) {
    Iris* d = dialog("SetMessageWithoutTitle");
    if (!d) return;
    // Hide empties the message but not the title, so a title from an earlier dialog would
    // otherwise still show.
    setText(d->title, "");
    setText(d->message, text);
    if (Label* m = d->message.get()) m->element()->setActive(true);
}

void Iris::SetTitleAndMessage(std::string_view titleText, std::string_view text) {
    Iris* d = dialog("SetTitleAndMessage");
    if (!d) return;
    setText(d->title, titleText);
    setText(d->message, text);
    if (Label* m = d->message.get()) m->element()->setActive(true);
}

void Iris::AddButton(std::string_view titleText, ButtonAction action) {
    Iris* d = dialog("AddButton");
    if (!d) return;
    // Bounded by both the elements present and the action slots, since the code below indexes both
    // with the same number.
    const int available = std::min<int>(MAX_BUTTONS, static_cast<int>(d->buttons.size()));
    if (available == 0) return;
    int n = d->numButtons;
    if (n >= available) {
        // Every slot is taken: the button shown last gives way rather than running off the end.
        Label* last = buttonLabel(d->buttons[available - 1]);
        Log::line("IRIS: NO ROOM FOR ANOTHER BUTTON; DROPPING " +
                  (last ? toUtf8(last->text) : std::string()));
        // Counting one button fewer lets the shift below overwrite the last slot: with four
        // buttons, slot 2 moves into slot 3 and the old slot 3 is lost.
        n = available - 1;
    }
    // Runs from the last button down so that each slot is copied before it is overwritten. With A
    // and B shown, adding C moves B to slot 2 and A to slot 1, then C takes slot 0.
    for (int i = n - 1; i >= 0; --i) {
        setActive(d->buttons[i + 1], true);
        Label* from = buttonLabel(d->buttons[i]);
        if (Label* to = buttonLabel(d->buttons[i + 1]); from && to) to->text = from->text;
        d->buttonActions[i + 1] = d->buttonActions[i];
    }
    if (Label* l = buttonLabel(d->buttons[0])) l->text = toUtf16(titleText);
    setActive(d->buttons[0], true);
    d->buttonActions[0] = std::move(action);
    d->numButtons = n + 1;
}

void Iris::ClearButtons() {
    if (Iris* d = dialog("ClearButtons"))
        for (ButtonAction& a : d->buttonActions) a = nullptr;
}

void Iris::SetMaxLengthForSingleInput(int n) {
    // Read when a single prompt opens, so it must be set before that call. Hide puts it back to
    // -1, so each prompt needs its own limit.
    maxLength0 = n;
}

std::u16string Iris::RemoveEndHack(std::u16string_view s) {
    if (endsWithEndHack(s)) s.remove_suffix(END_HACK.size());
    return std::u16string(s);
}

std::string Iris::RemoveEndHack(std::string_view s) {
    // The temporary UTF-16 string lives until the end of the full expression, so the view into it
    // stays valid during the call.
    return toUtf8(RemoveEndHack(std::u16string_view(toUtf16(s))));
}

bool Iris::BackKeyPressed() {
    Iris* d = singleton.get();
    if (!d || !d->element()->activeSelf()) return false;
    Element* box = d->closebox.get();
    // A panel with no close box element at all counts as closable; only a hidden one blocks the
    // key.
    if (box && !box->activeSelf()) {
        Log::line("IRIS: BACK KEY IGNORED; THE DIALOG HAS NO CLOSE BOX");
        return true;
    }
    Log::line("IRIS: CLOSED BY THE BACK KEY");
    d->Hide(false);
    return true;
}

// ---- the panel's controls --------------------------------------------------------------------

void Iris::ButtonPressed(int buttonNum) {
    pressed(buttonNum, type);
}

void Iris::PressButton(int buttonNum) {
    const int kind = type;
    Hide(true);
    pressed(buttonNum, kind);
}

void Iris::pressed(int buttonNum, int kind) {
    Log::line("BUTTON PRESSED: " + std::to_string(kind));
    // The input of a prompt has its own way out through Hide, so an action left in a slot must not
    // run for it.
    if (kind == SINGLE || kind == LOGIN) return;
    // The buttons vector may hold more than MAX_BUTTONS elements, but buttonActions has exactly
    // that many slots.
    if (buttonNum < 0 || buttonNum >= MAX_BUTTONS) return;
    // A copy: the action may add buttons of a follow-up dialog, which overwrites its slot.
    ButtonAction action = buttonActions[buttonNum];
    if (action) action();
}

void Iris::Hide(bool processInput) {
    if (popSceneOnClose) {
        // The flag is cleared before the hook runs, so a nested Hide would not leave a second
        // scene.
        popSceneOnClose = false;
        if (sceneHooks.popTopScene)
            sceneHooks.popTopScene();
        else
            Log::line("IRIS: NO SCENE HISTORY TO LEAVE THROUGH");
    }
    if (reloadSceneOnClose) {
        reloadSceneOnClose = false;
        if (sceneHooks.reloadScene) {
            sceneHooks.reloadScene();
        } else {
            Scenes& scenes = Engine::current().scenes();
            scenes.load(scenes.activeName());
        }
    }
    maxLength0 = -1;

    // With a box recorded, the keyboard goes back to it and the typing layer is left alone;
    // otherwise the focus is released and the layer hidden.
    if (Component* box = activeBoxBeforeAlert.get()) {
        if (textHooks.restoreFocus) textHooks.restoreFocus(box, charIndexBeforeAlert);
    } else {
        if (textHooks.releaseFocus) textHooks.releaseFocus();
        setActive(typing, false);
    }

    element()->setActive(false);
    alertVisible = false;
    // Only the count and the visible buttons are reset. The actions stay in their slots because
    // PressButton looks them up after this method returns.
    numButtons = 0;
    for (const Ref<Element>& b : buttons) setActive(b, false);
    setActive(singleField, false);
    setActive(loginFields, false);
    setText(message, "");
    // Both explicit heights return to 0, or the next plain message would inherit the size of a
    // prompt.
    explicitBodyHeight = 0;
    explicitHeightAddition = 0;
    if (textHooks.alertClosed) textHooks.alertClosed();

    // Input is delivered after the whole reset, so a dialog opened by the callback is not hidden
    // or emptied again by this method. Closing without input, as the close box and back key do,
    // drops the typed text.
    if (!processInput) return;
    // Copies: a callback that rejects the answer opens the prompt again, replacing itself.
    if (type == SINGLE) {
        std::string s = takeEditedText(singleText);
        SingleTextAction callback = singleAction;
        if (callback) callback(s);
    } else if (type == LOGIN) {
        std::string s1 = takeEditedText(loginText1);
        std::string s2 = takeEditedText(loginText2);
        DoubleTextAction callback = doubleAction;
        if (callback) callback(s1, s2);
    }
}

} // namespace marrowby
