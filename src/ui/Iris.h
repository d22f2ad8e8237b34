// Iris: the game's one modal dialog — a notice, a choice of up to four buttons, a one-line text
// prompt or a two-field login prompt — plus a separate status banner. Every part of the game
// that tells or asks the user something calls the static operations below, which act on the one
// live dialog (Iris::singleton); a new call overwrites whatever the panel shows, there is no
// queue.
//
// Ownership: the component sits on the panel's own element, under a persistent interface root
// (metaUI) that survives scene loads, so a dialog opened just before a scene change is still up
// in the next scene. IrisPanel builds that tree; the fields below name its parts. The panel's
// controls are wired so that button i runs PressButton(i) — Hide(true) and then the button's
// action, so an action may open a follow-up dialog, which must survive — and the close box (and
// the back key, through BackKeyPressed) runs Hide(false).
//
// Sections: types and constants · the panel's parts · run-wide state · complete dialogs ·
// building blocks · the panel's controls · layout.
#pragma once

#include "foundation/EndHack.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/IrisHooks.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class CustomAnimator;
class Element;
class GroupAlpha;
class Label;

class Iris : public Component {
public:
    // ==== types and constants ====================================================

    using ButtonAction = std::function<void()>;
    // s: the entered text.
    using SingleTextAction = std::function<void(const std::string& s)>;
    // s1, s2: the texts of login field 1 and login field 2.
    using DoubleTextAction = std::function<void(const std::string& s1, const std::string& s2)>;

    // Kinds of dialog (type).
    static constexpr int MESSAGE = 0;
    static constexpr int SINGLE = 1;
    static constexpr int LOGIN = 2;

    // Button slots; the panel never holds more between two closes.
    static constexpr int MAX_BUTTONS = 4;
    // Fixed body heights of the two prompts and the extra height under a prompt's message.
    static constexpr int SINGLE_INPUT_HEIGHT = 286;
    static constexpr int LOGIN_HEIGHT = 395;
    static constexpr int MESSAGE_PROMPT_ADDITION = 220;

    // The suffix an edited label carries after the user's text (see foundation/EndHack.h);
    // texts handed to callers lose it.
    inline static const std::u16string& END_HACK = END_HACK_TEXT;

    // ==== the panel's parts (set by the builder) ==================================

    Ref<Element> metaUI;        // persistent root: the panel, the status banner, the typing layer
    Ref<GroupAlpha> alphaGroup; // over the whole panel, for the fade-in
    Ref<Label> title;
    Ref<Label> message; // its laid-out line count drives the panel height
    Ref<Label> singleInputLabel;
    Ref<Label> loginLabel1, loginLabel2;
    // Text-box components of the prompts (none until text entry provides them).
    Ref<Component> defaultSingleTextBox;
    Ref<Component> defaultLoginTextBox;
    Ref<Label> singleText; // the edited text of the single prompt
    Ref<Label> loginText1, loginText2;
    Ref<Element> singleField; // shown only while a single prompt is up
    Ref<Element> loginFields; // shown only while the login prompt is up
    Ref<Element> body;        // the panel whose height is computed
    Ref<Element> typing;      // the keyboard's layer
    Ref<Element> closebox;
    Ref<Element> statusAlert;
    Ref<Label> statusAlertMessage;
    // Button elements, each with one child label; at least MAX_BUTTONS.
    std::vector<Ref<Element>> buttons;
    // Slot i is the action of button i.
    std::array<ButtonAction, MAX_BUTTONS> buttonActions;
    int numButtons = 0; // added since the last close
    // Layout cache: the line and button counts last laid out.
    int lastNumLines = -1;
    int lastNumButtons = -1;
    int explicitBodyHeight = 0;     // 0: computed from the text and the buttons
    int explicitHeightAddition = 0; // added to the computed or fixed height
    // The fade-in's queue on the panel's element.
    Ref<CustomAnimator> animator;

    // ==== run-wide state (back to these values for every fresh engine) ============

    static Ref<Iris> singleton;
    // True while the panel or the status banner is up; controls elsewhere ignore presses then.
    static bool alertVisible;
    static Ref<Component> activeBoxBeforeAlert; // had the keyboard when a prompt opened
    static int charIndexBeforeAlert;
    static int maxLength0; // for the next single prompt; -1 = not set
    static int type;       // MESSAGE, SINGLE or LOGIN; -1 before the first dialog
    static SingleTextAction singleAction;
    static DoubleTextAction doubleAction;
    // On close, leave the current scene / load it again (each cleared when it has acted).
    static bool popSceneOnClose;
    static bool reloadSceneOnClose;

    // Installed at start-up by the shell and by text entry; a fresh engine clears them.
    static IrisSceneHooks sceneHooks;
    static IrisTextHooks textHooks;

    // ==== complete dialogs =========================================================

    // A notice closed by the close box: no buttons are added.
    static void ShowMessageWithoutTitle(std::string_view message);
    static void ShowMessageWithTitle(std::string_view title, std::string_view message);
    // A notice with one button ("OK" unless acceptText) that closes it and runs acceptAction.
    static void ShowConfirmationAlert(std::string_view message, ButtonAction acceptAction);
    static void ShowConfirmationAlert(std::string_view message, std::string_view acceptText,
                                      ButtonAction acceptAction);
    // A one-line prompt; the callback gets the text when the button is pressed.
    static void ShowSingleInput(std::string_view title, std::string_view label,
                                SingleTextAction callback);
    static void ShowSingleInput(std::string_view title, std::string_view label,
                                std::string_view initialText, std::string_view buttonText,
                                SingleTextAction callback);
    // A one-line prompt under a message.
    static void ShowSingleInputWithMessagePrompt(std::string_view title, std::string_view message,
                                                 std::string_view label,
                                                 std::string_view initialText,
                                                 std::string_view buttonText,
                                                 SingleTextAction callback);
    // The two-field prompt; the callback gets (field 1, field 2).
    static void ShowLogin(DoubleTextAction callback);
    // The status banner up, the panel down.
    static void ShowStatusMessage(std::string_view message);
    static void HideStatusMessage();

    // ==== building blocks ===========================================================
    //
    // A custom choice: SetMessageWithoutTitle, then AddButton once per choice in reverse
    // display order (the last added becomes button 0), then Show().

    static void SetTitle(std::string_view title);
    static void SetMessageWithoutTitle(std::string_view message);
    static void SetTitleAndMessage(std::string_view title, std::string_view message);
    // Inserts a button in front of the others; an empty action only closes the dialog.
    static void AddButton(std::string_view title, ButtonAction action);
    // Empties the action slots; the buttons and their count stay.
    static void ClearButtons();
    static void SetMaxLengthForSingleInput(int n);
    static void Show();
    static void Show(bool showCloseBox);
    static void Show0(bool showCloseBox);
    // s without END_HACK when it ends with it, else s.
    static std::u16string RemoveEndHack(std::u16string_view s);
    static std::string RemoveEndHack(std::string_view s);

    // ==== the panel's controls ======================================================

    // Runs the action of button buttonNum; prompts ignore it (their input comes through Hide).
    void ButtonPressed(int buttonNum);
    // Closes the panel; with processInput a prompt's callback gets the typed text.
    void Hide(bool processInput);
    // What a tap on button buttonNum does: Hide(true), then ButtonPressed as the dialog that
    // was tapped. The kind is taken before hiding, because a prompt's callback may open a
    // dialog with buttons of its own, whose button buttonNum nobody pressed.
    void PressButton(int buttonNum);

    // The back key's part, asked before a scene acts on the key: true when the panel is up,
    // which then takes the key — it closes as by its close box, or stays when it is shown
    // without one (a choice that must be made) — so the scene leaves it alone that frame.
    // False with no panel up (a status banner alone does not take the key).
    static bool BackKeyPressed();

    // ==== layout =====================================================================

    // The body height of a message of lines laid-out lines with buttons buttons.
    static int ComputedHeight(int lines, int buttons);
    // Laid-out lines of the message label (0 for an empty text).
    int MessageLineCount() const;

protected:
    void awake() override;
    // The panel height follows the message and the buttons after every frame it is up, and
    // the panel keeps inside the screen's safe area.
    void lateUpdate() override;

private:
    // The live dialog, or none (logged) for a scene without one.
    static Iris* dialog(const char* operation);
    void openFaded();
    void beginPrompt();
    void recordFocus();
    void showPromptButton(std::optional<std::string_view> text);
    void openSinglePrompt(std::string_view label, std::string_view initialText,
                          std::string_view buttonText);
    void finishSinglePrompt(SingleTextAction callback);
    void layOut(int bodyHeight);
    // Centres the body in the screen's safe area, shown smaller when it does not fit there.
    void fitBody();
    // ButtonPressed for a dialog of the given kind.
    void pressed(int buttonNum, int kind);
};

} // namespace marrowby
