// The dialog, driven frame by frame through its own controls: buttons in reverse order of
// adding, a button that closes before its action runs (so a follow-up dialog survives), the
// panel heights, the prompts' text without the caret suffix, the hand-over of the keyboard,
// the fade-in, scene reloads on close, and a dialog that lives through a scene load.
#include "ui/Iris.h"
#include "foundation/Utf.h"
#include "platform/core/Engine.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "shell/SceneStack.h"
#include "ui/IrisPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

std::string text(const Label* l) {
    return l ? toUtf8(l->text) : "<none>";
}

// Stands in for a text box of the text-entry side.
struct FakeBox : Component {};

// Records what the dialog asks of text entry, for the life of the object.
struct FakeTextEntry {
    // The box that the keyboardBox hook reports as holding the keyboard; null means none does. A
    // test sets it before opening a prompt.
    Component* focused = nullptr;
    std::optional<int> caret;
    // Calls in the order they came, each written as the request followed by the box's name. Tests
    // compare the whole list, so an extra or reordered call fails too, and they clear it between
    // phases.
    std::vector<std::string> calls;

    // The hooks are static and hold this object's address, so it has to stay where it was built
    // until its destructor clears them; a copy would not receive the calls.
    FakeTextEntry() {
        Iris::textHooks.keyboardBox = [this] { return focused; };
        Iris::textHooks.caretIndex = [this] { return caret; };
        Iris::textHooks.delayedGainFocus = [this](Component* b) { note("delayed", b); };
        Iris::textHooks.setMaxLength = [this](Component* b, int n) {
            note("max " + std::to_string(n), b);
        };
        Iris::textHooks.restoreFocus = [this](Component* b, int i) {
            note("restore " + std::to_string(i), b);
        };
        Iris::textHooks.releaseFocus = [this] { calls.push_back("release"); };
        Iris::textHooks.alertClosed = [this] { calls.push_back("closed"); };
    }
    // Without this reset the hooks would outlive the test and call into a dead object from the
    // next dialog that opens.
    ~FakeTextEntry() { Iris::textHooks = {}; }
    // A null box is written as "none", so a request made without a box still shows in the list.
    void note(std::string what, Component* box) {
        calls.push_back(what + " " + (box ? box->name() : "none"));
    }
};

// Starts each test in a small "Lobby" scene with the dialog built and one frame run. The dialog is
// driven through Iris's static operations, which also hold state such as the type and the on-close
// flags, while d gives access to its controls for checking.
class IrisTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneStack::ConnectDialog();
        Scenes& scenes = h.engine().scenes();
        // Both scenes are built the same way. The builder captures name by value, because the loop
        // variable is gone by the time a scene is loaded; the pointer itself refers to a literal
        // and stays valid.
        for (const char* name : {"Lobby", "Cashier"})
            scenes.add(name, [this, name] {
                // Counts how often each scene has been built, which is how the tests tell a reload
                // from no reload: "Lobby" stands at 1 after SetUp.
                ++builds[name];
                Element::create(std::string(name) + " page");
                // Ensure hands back the live dialog when there is one, so loading a second scene
                // does not make a second dialog.
                IrisPanel::Ensure();
            });
        scenes.load("Lobby");
        h.runFrames(1);
        d = Iris::singleton.get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use d
        // without checking it.
        ASSERT_NE(d, nullptr);
    }

    bool showing() const { return d->element()->activeSelf(); }
    // The index is a slot on the panel, counted from the top, not the order of adding. It is not
    // range-checked.
    Element* button(int i) const { return d->buttons[i].get(); }
    std::string buttonText(int i) const {
        return text(button(i)->findComponentInChildren<Label>(true));
    }
    bool buttonShown(int i) const { return button(i)->activeSelf(); }
    // The height set by the layout, so it is current only after a frame has run since the dialog
    // was opened or its message changed.
    float bodyHeight() const { return d->body->sizeDelta().y; }
    // Taps button i as the user would and lets the frame finish.
    void press(int i) { ASSERT_TRUE(h.tap(*button(i))) << "button " << i << " is covered"; }
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // dialog still open.
    void close() { ASSERT_TRUE(h.tap(*d->closebox)); }

    Harness h;
    // Borrowed, not owned. It stays valid across scene loads because the dialog lives through
    // them.
    Iris* d = nullptr;
    std::map<std::string, int> builds;
};

} // namespace

TEST_F(IrisTest, AConfirmationShowsOneOkButtonThatClosesThePanelAndRunsItsActionOnce) {
    int accepted = 0;
    Iris::ShowConfirmationAlert("Leave the table?", [&] { ++accepted; });
    h.runFrames(1);
    EXPECT_TRUE(showing());
    EXPECT_TRUE(Iris::alertVisible);
    EXPECT_EQ(text(d->message.get()), "Leave the table?");
    EXPECT_EQ(text(d->title.get()), "");
    EXPECT_EQ(d->numButtons, 1);
    EXPECT_EQ(buttonText(0), "OK");
    EXPECT_FALSE(buttonShown(1));

    press(0);
    // Further frames after the press would expose an action that runs a second time.
    h.runFrames(3);
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(showing());
    EXPECT_FALSE(Iris::alertVisible);
    EXPECT_EQ(d->numButtons, 0);
    EXPECT_FALSE(buttonShown(0));
    EXPECT_TRUE(h.logged("BUTTON PRESSED: 0"));
}

TEST_F(IrisTest, ButtonsShowInReverseOrderOfAddingAndEachRunsItsOwnAction) {
    std::vector<std::string> chosen;
    Iris::SetMessageWithoutTitle("Do you love the game?");
    // Each new button takes slot 0 and moves the earlier ones down, so the last one added, "Yes!",
    // ends on top.
    for (const char* choice : {"Not Sure Yet", "Not Really", "Yes!"})
        Iris::AddButton(choice, [&chosen, choice] { chosen.push_back(choice); });
    Iris::Show();
    h.runFrames(1);
    EXPECT_EQ(buttonText(0), "Yes!");
    EXPECT_EQ(buttonText(1), "Not Really");
    EXPECT_EQ(buttonText(2), "Not Sure Yet");
    EXPECT_FALSE(buttonShown(3));
    // Button 0 stands on top.
    EXPECT_GT(button(0)->anchoredPosition().y, button(1)->anchoredPosition().y);
    EXPECT_GT(button(1)->anchoredPosition().y, button(2)->anchoredPosition().y);

    press(1);
    h.runFrames(1);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Not Really"}));
    EXPECT_FALSE(showing());
}

TEST_F(IrisTest, AnActionThatOpensAFollowUpDialogLeavesItUpWithOnlyItsOwnButtons) {
    int second = 0;
    Iris::SetMessageWithoutTitle("First question");
    Iris::AddButton("No", nullptr);
    // Added last, so it sits in slot 0 and press(0) runs it. The first dialog has already closed
    // by then; if the close came afterwards, it would wipe the message and button set here.
    Iris::AddButton("Yes", [&] {
        Iris::SetMessageWithoutTitle("Second question");
        Iris::AddButton("Go", [&] { ++second; });
        Iris::Show();
    });
    Iris::Show();
    h.runFrames(1);

    press(0);
    h.runFrames(2);
    EXPECT_TRUE(showing());
    EXPECT_TRUE(Iris::alertVisible);
    EXPECT_EQ(text(d->message.get()), "Second question");
    EXPECT_EQ(d->numButtons, 1);
    EXPECT_EQ(buttonText(0), "Go");
    // Slot 1 held "No" in the first dialog, so this shows that the old buttons were cleared and
    // not merely covered.
    EXPECT_FALSE(buttonShown(1));

    press(0);
    h.runFrames(1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(showing());
}

// A prompt's button delivers its text through the close; the dialog that its callback opens
// is a new one, and its first button has not been pressed.
TEST_F(IrisTest, APromptWhoseCallbackOpensAChoiceLeavesThatChoiceUnpressed) {
    int accepted = 0;
    auto openChoice = [&] {
        Iris::ShowConfirmationAlert("Is that right?", "Yes", [&] { ++accepted; });
    };
    const std::function<void()> prompts[] = {
        [&] {
            Iris::ShowSingleInput("Name", "Name:", "", "OK",
                                  [&](const std::string&) { openChoice(); });
        },
        [&] { Iris::ShowLogin([&](const std::string&, const std::string&) { openChoice(); }); },
    };
    for (const auto& open : prompts) {
        open();
        h.runFrames(1);
        // Read before the press, since the choice opened by the callback sets the type back to
        // MESSAGE. For a prompt's own button the log line carries this number.
        const int kind = Iris::type;
        press(0);
        h.runFrames(1);
        // The prompt's button and the new "Yes" share slot 0, so a press still being handled after
        // the callback could wrongly trigger the new action.
        EXPECT_EQ(accepted, 0) << "kind " << kind;
        EXPECT_TRUE(showing()) << "kind " << kind;
        EXPECT_EQ(Iris::type, Iris::MESSAGE);
        EXPECT_EQ(buttonText(0), "Yes");
        EXPECT_TRUE(h.logged("BUTTON PRESSED: " + std::to_string(kind)));

        press(0);
        EXPECT_EQ(accepted, 1) << "kind " << kind;
        EXPECT_FALSE(showing());
        accepted = 0;
    }
}

TEST_F(IrisTest, AButtonWithoutAnActionAndTheCloseBoxOnlyClose) {
    Iris::SetMessageWithoutTitle("Nothing to do");
    Iris::AddButton("Fine", nullptr);
    Iris::Show();
    h.runFrames(1);
    press(0);
    EXPECT_FALSE(showing());

    int ran = 0;
    Iris::ShowConfirmationAlert("Sure?", [&] { ++ran; });
    h.runFrames(1);
    close();
    h.runFrames(1);
    EXPECT_FALSE(showing());
    EXPECT_EQ(ran, 0);
}

TEST_F(IrisTest, ANoticeHasNoButtonsAndLogsBeforeItChangesAnything) {
    Iris::ShowMessageWithoutTitle("Welcome back");
    h.runFrames(1);
    EXPECT_TRUE(showing());
    EXPECT_EQ(d->numButtons, 0);
    EXPECT_FALSE(buttonShown(0));
    EXPECT_TRUE(d->closebox->activeSelf());
    EXPECT_EQ(Iris::type, Iris::MESSAGE);
    EXPECT_TRUE(h.logged("ShowMessageWithoutTitle 1: Welcome back"));
    EXPECT_TRUE(h.logged("ShowMessageWithoutTitle 2: "));
    EXPECT_TRUE(h.logged("ShowMessageWithoutTitle 3: False"));

    // Show(false) keeps the title and message just set and takes away the close box.
    Iris::ShowMessageWithTitle("Bankroll", "Chips added");
    Iris::Show(false);
    h.runFrames(1);
    EXPECT_EQ(text(d->title.get()), "Bankroll");
    EXPECT_EQ(text(d->message.get()), "Chips added");
    EXPECT_FALSE(d->closebox->activeSelf());
}

// Heights of the panel body for messages of 0, 1 and 2 lines with 0 to 3 buttons, and for the
// prompts, after the frame that lays the panel out.
TEST_F(IrisTest, ThePanelHeightFollowsTheMessageLinesAndTheButtons) {
    struct Case {
        const char* message;
        int lines;
        int buttons;
        int height;
    };
    // The heights add up from parts: 73 for the empty panel, 57 for the first line and 38 for each
    // further one, 95 for the first button and 90 for each further one. Two lines with three
    // buttons give 73 + 57 + 38 + 95 + 180 = 443.
    const Case cases[] = {
        {"", 0, 0, 73},
        {"", 0, 1, 168},
        {"One line", 1, 0, 130},
        {"One line", 1, 1, 225},
        {"One line", 1, 3, 405},
        {"Two\nlines", 2, 0, 168},
        {"Two\nlines", 2, 2, 353},
        {"Two\nlines", 2, 3, 443},
    };
    for (const Case& c : cases) {
        Iris::SetMessageWithoutTitle(c.message);
        for (int i = 0; i < c.buttons; ++i) Iris::AddButton("B" + std::to_string(i), nullptr);
        Iris::Show();
        h.runFrames(1);
        EXPECT_EQ(d->MessageLineCount(), c.lines) << c.message;
        EXPECT_EQ(bodyHeight(), c.height) << '"' << c.message << "\" with " << c.buttons;
        // Closing drops the buttons of this case; otherwise the next case would add its own to
        // them.
        close();
    }

    Iris::ShowSingleInput("Name", "Your name:", [](const std::string&) {});
    h.runFrames(1);
    EXPECT_EQ(bodyHeight(), Iris::SINGLE_INPUT_HEIGHT);
    close();

    Iris::ShowLogin([](const std::string&, const std::string&) {});
    h.runFrames(1);
    EXPECT_EQ(bodyHeight(), Iris::LOGIN_HEIGHT);
    close();

    // Clears the log so that the height line checked below can only come from the prompt that
    // follows.
    h.clearLog();
    Iris::ShowSingleInputWithMessagePrompt("Search", "Two\nlines", "Word:", "", "OK",
                                           [](const std::string&) {});
    h.runFrames(1);
    // 168 is the height for two lines without buttons, as in the table above, and 220 is the extra
    // room for the input, 388 in all. The prompt's own button adds nothing more.
    EXPECT_EQ(bodyHeight(), 168 + 220);
    EXPECT_TRUE(h.logged("==== ADDING EXPLICIT HEIGHT: 220"));
}

TEST_F(IrisTest, AMessageThatWrapsGrowsThePanelAndAChangeWhileShownIsLaidOutAgain) {
    Iris::ShowMessageWithoutTitle("Short");
    h.runFrames(1);
    EXPECT_EQ(bodyHeight(), 130);

    // Only the message is set, without another Show; the next frame notices the change and lays
    // the panel out again.
    Iris::SetMessageWithoutTitle(
        "Unfortunately, a network error occurred.  Please try again later.  The table will "
        "wait for you, and so will your chips, for as long as it takes to come back.");
    h.runFrames(1);
    const int lines = d->MessageLineCount();
    // Where the text wraps depends on the measured glyphs, so the test asks for at least three
    // lines and checks the height against the count found.
    EXPECT_GE(lines, 3);
    EXPECT_EQ(bodyHeight(), Iris::ComputedHeight(lines, 0));
}

TEST_F(IrisTest, ASingleInputDeliversTheTypedTextWithoutTheCaretSuffix) {
    std::vector<std::string> answers;
    Iris::ShowSingleInput("League name", "Name:", "", "Save",
                          [&](const std::string& s) { answers.push_back(s); });
    h.runFrames(1);
    EXPECT_EQ(Iris::type, Iris::SINGLE);
    EXPECT_TRUE(d->singleField->activeSelf());
    EXPECT_FALSE(d->loginFields->activeSelf());
    EXPECT_EQ(text(d->singleInputLabel.get()), "Name:");
    EXPECT_TRUE(buttonShown(0));
    EXPECT_EQ(buttonText(0), "Save");
    // The prompt's own button is shown in slot 0 but not counted here; numButtons covers the
    // buttons made with AddButton.
    EXPECT_EQ(d->numButtons, 0);

    d->singleText->text = u"abc" + Iris::END_HACK; // as the text box leaves it
    press(0);
    EXPECT_EQ(answers, (std::vector<std::string>{"abc"}));
    // The suffix is removed from the field's label as well as from the delivered string.
    EXPECT_EQ(text(d->singleText.get()), "abc");
    EXPECT_FALSE(showing());
    EXPECT_FALSE(d->singleField->activeSelf());
    EXPECT_TRUE(h.logged("BUTTON PRESSED: 1"));

    // This overload takes no starting text or button label, and the button then reads "OK".
    Iris::ShowSingleInput("League name",
                          "Name:", [&](const std::string& s) { answers.push_back(s); });
    h.runFrames(1);
    EXPECT_EQ(buttonText(0), "OK");
    d->singleText->text = u"xyz" + Iris::END_HACK;
    close();
    h.runFrames(1);
    EXPECT_EQ(answers.size(), 1u) << "the close box delivers nothing";
}

TEST_F(IrisTest, APromptCallbackThatRejectsTheAnswerCanAskAgainFromInsideItself) {
    std::vector<std::string> answers;
    // Refers to itself by reference, which needs a declared std::function type; with auto the name
    // could not be used inside its own initializer.
    std::function<void(const std::string&)> ask = [&](const std::string& s) {
        answers.push_back(s);
        // "ab" has 2 characters and asks again, "chips" has 5 and ends it. The length is right
        // only because the suffix is gone before the callback runs; with it "ab" would count 305
        // and pass.
        if (s.size() <= 2)
            Iris::ShowSingleInputWithMessagePrompt("Search", "What did you look for?",
                                                   "Enter a search Word/Phrase:", "", "OK", ask);
    };
    Iris::ShowSingleInputWithMessagePrompt("Search", "What did you look for?", "Search:", "", "OK",
                                           ask);
    h.runFrames(1);
    d->singleText->text = u"ab" + Iris::END_HACK;
    press(0);
    h.runFrames(1);
    EXPECT_TRUE(showing());
    EXPECT_EQ(text(d->singleInputLabel.get()), "Enter a search Word/Phrase:");
    EXPECT_EQ(text(d->message.get()), "What did you look for?");

    d->singleText->text = u"chips" + Iris::END_HACK;
    press(0);
    EXPECT_EQ(answers, (std::vector<std::string>{"ab", "chips"}));
    EXPECT_FALSE(showing());
}

TEST_F(IrisTest, TheLoginPromptHandsBackFieldOneThenFieldTwo) {
    std::vector<std::string> got;
    Iris::ShowLogin([&](const std::string& s1, const std::string& s2) { got = {s1, s2}; });
    h.runFrames(1);
    EXPECT_EQ(Iris::type, Iris::LOGIN);
    EXPECT_EQ(text(d->title.get()), "Login");
    // Field one is the password and field two the username, so the callback receives the password
    // first. Swapping the labels or the arguments alone would mix them up.
    EXPECT_EQ(text(d->loginLabel1.get()), "Password:");
    EXPECT_EQ(text(d->loginLabel2.get()), "Username:");
    EXPECT_TRUE(d->loginFields->activeSelf());
    EXPECT_TRUE(buttonShown(0));

    d->loginText1->text = u"secret" + Iris::END_HACK;
    d->loginText2->text = u"ada"; // a field never edited has no suffix
    press(0);
    EXPECT_EQ(got, (std::vector<std::string>{"secret", "ada"}));
    EXPECT_FALSE(d->loginFields->activeSelf());
}

TEST_F(IrisTest, APromptTakesTheKeyboardAndGivesItBackToTheBoxThatHadIt) {
    FakeTextEntry entry;
    Element* boxes = Element::create("boxes");
    auto* chatBox = Element::create("chat", boxes)->addComponent<FakeBox>();
    // The fake box sits on the element named "Box", which is the name that appears in the recorded
    // calls.
    d->defaultSingleTextBox = d->singleField->findChild("Box")->addComponent<FakeBox>();
    entry.focused = chatBox;
    entry.caret = 7;

    // The limit has to be set before the prompt opens, since opening is what passes it on to the
    // box.
    Iris::SetMaxLengthForSingleInput(30);
    Iris::ShowSingleInput("Name", "Name:", [](const std::string&) {});
    EXPECT_EQ(entry.calls, (std::vector<std::string>{"delayed Box", "max 30 Box"}));
    // The box and caret are remembered when the prompt opens, before it takes the keyboard, so
    // that closing can restore both.
    EXPECT_EQ(Iris::activeBoxBeforeAlert.get(), chatBox);
    EXPECT_EQ(Iris::charIndexBeforeAlert, 7);
    entry.calls.clear();

    h.runFrames(1);
    close();
    // The limit serves one prompt: closing puts it back to -1, which means none, and the second
    // prompt below sends no "max" call.
    EXPECT_EQ(Iris::maxLength0, -1);
    EXPECT_EQ(entry.calls, (std::vector<std::string>{"restore 7 chat", "closed"}));
    entry.calls.clear();

    // Opened with no box focused: closing leaves nobody the keyboard and hides the typing layer.
    entry.focused = nullptr;
    d->typing->setActive(true);
    Iris::ShowSingleInput("Name", "Name:", [](const std::string&) {});
    EXPECT_EQ(entry.calls, (std::vector<std::string>{"delayed Box"})) << "no limit set this time";
    entry.calls.clear();
    h.runFrames(1);
    close();
    EXPECT_EQ(entry.calls, (std::vector<std::string>{"release", "closed"}));
    EXPECT_FALSE(d->typing->activeSelf());
}

TEST_F(IrisTest, ThePanelFadesInOverAFifthOfASecond) {
    Iris::ShowMessageWithoutTitle("Fading");
    // The alpha is already 0 before a frame has run, so the panel never flashes at full strength.
    EXPECT_EQ(d->alphaGroup->alpha(), 0);
    float last = 0;
    int frames = 0;
    // The cap of 60 frames turns a fade that stalls into a failure instead of an endless loop.
    while (d->alphaGroup->alpha() < 1 && frames < 60) {
        h.runFrames(1);
        ++frames;
        EXPECT_GE(d->alphaGroup->alpha(), last);
        last = d->alphaGroup->alpha();
    }
    EXPECT_EQ(d->alphaGroup->alpha(), 1);
    // 0.2 s at 60 frames a second: twelve frames of fading, and the step's first visit.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 14);
}

// A dialog opened while the last one is still fading in starts one fade of its own: the
// alpha never drops again on the way up, and it is up within the fifth of a second.
TEST_F(IrisTest, ADialogOpenedDuringTheFadeInReplacesItWithoutFlicker) {
    Iris::ShowMessageWithoutTitle("Connecting");
    // Five frames are about 0.083 s, well inside the 0.2 s fade, so the second dialog opens
    // halfway through it.
    h.runFrames(5);
    ASSERT_GT(d->alphaGroup->alpha(), 0);
    ASSERT_LT(d->alphaGroup->alpha(), 1);

    Iris::ShowMessageWithoutTitle("Connected");
    EXPECT_EQ(d->alphaGroup->alpha(), 0);
    std::vector<float> seen;
    // Forty frames run past the end of both fades, so a first fade still at work would show up as
    // a drop.
    for (int i = 0; i < 40; ++i) {
        h.runFrames(1);
        seen.push_back(d->alphaGroup->alpha());
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
    // Index 13 is the alpha after the fourteenth frame, the same upper limit as for a single fade.
    EXPECT_EQ(seen[13], 1);
}

TEST_F(IrisTest, ANoticeThatReloadsItsSceneDoesSoOnceWhenClosed) {
    ASSERT_EQ(builds["Lobby"], 1);
    // Set before the notice is shown and used up by its close; the second notice below closes
    // without a reload.
    Iris::reloadSceneOnClose = true;
    Iris::ShowMessageWithoutTitle("200 chips have been added to your bankroll.");
    h.runFrames(2);
    EXPECT_EQ(builds["Lobby"], 1);

    close();
    h.runFrames(3);
    EXPECT_EQ(builds["Lobby"], 2);
    EXPECT_FALSE(Iris::reloadSceneOnClose);
    EXPECT_EQ(h.countLogged("SceneStack.ReloadScene"), 1);

    Iris::ShowMessageWithoutTitle("Nothing changed");
    h.runFrames(1);
    close();
    h.runFrames(2);
    EXPECT_EQ(builds["Lobby"], 2);
}

TEST_F(IrisTest, ANoticeThatLeavesItsSceneGoesBackOnceWhenClosed) {
    SceneStack::PushScene("Cashier");
    h.runFrames(1);
    Iris::popSceneOnClose = true;
    Iris::reloadSceneOnClose = true; // both: the scene left to is the one loaded
    Iris::ShowConfirmationAlert("The offer has ended.", nullptr);
    h.runFrames(1);
    press(0);
    h.runFrames(2);
    EXPECT_EQ(h.engine().scenes().activeName(), "Lobby");
    // One build from SetUp and one from going back make 2; a separate reload on top of that would
    // make 3.
    EXPECT_EQ(builds["Lobby"], 2);
    EXPECT_EQ(SceneStack::scenes, (std::vector<std::string>{"Lobby"}));
    EXPECT_FALSE(Iris::popSceneOnClose);
}

TEST_F(IrisTest, ADialogOpenedInTheFrameThatLoadsANewSceneIsUpInTheNewScene) {
    // Its update asks for the new scene and opens the dialog in the same frame, so the dialog is
    // opened while the old scene is being left.
    struct OpenAndLeave : Component {
        void update() override {
            SceneStack::PushScene("Cashier");
            Iris::ShowMessageWithoutTitle("Welcome to the cashier");
            destroy();
        }
    };
    Element::create("trigger")->addComponent<OpenAndLeave>();
    h.runFrames(1);
    EXPECT_EQ(h.engine().scenes().activeName(), "Cashier");
    EXPECT_EQ(h.engine().findElement("Lobby page"), nullptr);
    h.runFrames(1);
    // The old page is gone, yet this is the same dialog object: it was carried over, not rebuilt.
    ASSERT_EQ(Iris::singleton.get(), d);
    EXPECT_TRUE(showing());
    EXPECT_EQ(text(d->message.get()), "Welcome to the cashier");
    // In front of the new scene's interface: it draws on top and takes the taps.
    EXPECT_EQ(h.engine().roots().back(), d->metaUI.get());
    close();
    EXPECT_FALSE(showing());
}

TEST_F(IrisTest, TheStatusBannerStandsApartFromThePanel) {
    Iris::ShowMessageWithoutTitle("Connecting");
    Iris::ShowStatusMessage("Contacting the server...");
    h.runFrames(1);
    // The banner closes the open panel but keeps alertVisible true, since that flag covers both;
    // hiding the banner clears it.
    EXPECT_FALSE(showing());
    EXPECT_TRUE(d->statusAlert->activeSelf());
    EXPECT_TRUE(Iris::alertVisible);
    EXPECT_EQ(text(d->statusAlertMessage.get()), "Contacting the server...");

    Iris::HideStatusMessage();
    EXPECT_FALSE(d->statusAlert->activeSelf());
    EXPECT_FALSE(Iris::alertVisible);
}

TEST_F(IrisTest, AFifthButtonPushesOutTheOneShownLastInsteadOfOverrunningTheSlots) {
    std::vector<int> ran;
    Iris::SetMessageWithoutTitle("Pick one");
    // After four buttons the slots read B3, B2, B1, B0. The fifth takes slot 0, everything moves
    // down one, and B0 falls off the end, leaving B4, B3, B2, B1.
    for (int i = 0; i < 5; ++i)
        Iris::AddButton("B" + std::to_string(i), [&ran, i] { ran.push_back(i); });
    Iris::Show();
    h.runFrames(1);
    EXPECT_EQ(d->numButtons, Iris::MAX_BUTTONS);
    EXPECT_EQ(buttonText(0), "B4");
    EXPECT_EQ(buttonText(3), "B1");
    EXPECT_TRUE(h.logged("NO ROOM FOR ANOTHER BUTTON; DROPPING B0"));
    // Checks that the actions moved down together with their labels: slot 3 now runs B1's action.
    press(3);
    EXPECT_EQ(ran, (std::vector<int>{1}));

    // The indexes just outside both ends of the slots are ignored and run nothing.
    d->ButtonPressed(-1);
    d->ButtonPressed(Iris::MAX_BUTTONS);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(IrisTest, ASecondCopyOfTheDialogSwitchesItselfOff) {
    // Build makes a new dialog even while one is live; the copy finds the singleton taken, leaves
    // it alone and deactivates itself.
    Iris* copy = IrisPanel::Build();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Iris::singleton.get(), d);
    EXPECT_FALSE(copy->element()->activeSelf());
    EXPECT_EQ(IrisPanel::Ensure(), d);
    h.runFrames(2);
    // The live dialog's root keeps the front; the copy's root does not fight for it.
    EXPECT_EQ(h.engine().roots().back(), d->metaUI.get());
}

TEST(IrisWithoutDialog, OperationsInASceneWithoutTheDialogAreLoggedAndHarmless) {
    Harness h;
    // This scene's builder doesn't call Ensure, so there is no singleton and every static
    // operation below has to cope without one.
    h.loadScene("Bare", [] { Element::create("bare"); });
    Iris::ShowMessageWithoutTitle("Hello");
    Iris::AddButton("OK", nullptr);
    Iris::ShowSingleInput("T", "L", [](const std::string&) {});
    Iris::ShowStatusMessage("Busy");
    Iris::HideStatusMessage();
    h.runFrames(1);
    EXPECT_TRUE(h.logged("IRIS: NO DIALOG IN THIS SCENE FOR Show"));
    EXPECT_FALSE(Iris::alertVisible);
}

TEST(IrisEndHack, TheSuffixIsASpaceANewline300SpacesAndAFullStop) {
    const std::u16string& e = Iris::END_HACK;
    // 1 space, 1 newline, 300 spaces and 1 full stop make 303.
    ASSERT_EQ(e.size(), 303u);
    EXPECT_EQ(e.substr(0, 2), u" \n");
    EXPECT_EQ(e.substr(2, 300), std::u16string(300, u' '));
    EXPECT_EQ(e.back(), u'.');

    struct Case {
        std::u16string in, out;
    };
    // The suffix is removed only when it is complete and at the very end, and only once: text
    // after it or a missing first character leaves the string alone, and of two suffixes one
    // remains.
    const Case cases[] = {
        {u"abc" + e, u"abc"},
        {u"abc", u"abc"},
        {e, u""},
        {e + u"x", e + u"x"},
        {u"a" + e + e, u"a" + e},
        {std::u16string(e.substr(1)), std::u16string(e.substr(1))},
    };
    for (const Case& c : cases) EXPECT_EQ(Iris::RemoveEndHack(std::u16string_view(c.in)), c.out);
    // The UTF-8 overload cuts bytes, not characters. The suffix is plain ASCII and so 303 bytes
    // long, which leaves the two-byte "ï" before it whole.
    EXPECT_EQ(Iris::RemoveEndHack(std::string_view("naïve" + toUtf8(e))), "naïve");
}
