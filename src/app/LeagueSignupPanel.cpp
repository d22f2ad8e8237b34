#include "app/LeagueSignupPanel.h"

#include "app/Scenes.h"
#include "components/RotationLoop.h"
#include "components/WaitIndicator.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "shell/LeagueSignup.h"
#include "text/TextEntryBox.h"
#include "ui/Pictures.h"

#include <string>

namespace marrowby {

namespace {
constexpr Color INK{0.16f, 0.18f, 0.22f};
constexpr Color SLOT_INK{0.95f, 0.93f, 0.86f};
constexpr int SLOTS = 6;
constexpr int SLOTS_PER_ROW = 3;
// A league name fits the league bar and the summary rows at this length.
constexpr int MAX_NAME_LENGTH = 16;
constexpr float WIDTH = 560, HEIGHT = 300;
constexpr float INSET = 14, TEXT_TOP = 17;
constexpr float FONT_SIZE = 30;

// The single-line box the name is typed into; its label is the one the panel reads.
Label* addNameBox(Element* panel) {
    Element* box = AddPicture(panel, "Name Box", "text_field", {0, 112}, {WIDTH, 72});
    if (Image* i = box->findComponent<Image>()) i->type = ImageType::Sliced;
    Element* text = Element::create("Text", box);
    text->setAnchors({0, 0}, {1, 1});
    // From the top: the edited text carries a second, empty line after it for the caret.
    text->setOffsetMin({INSET, INSET});
    text->setOffsetMax({-INSET, -TEXT_TOP});
    Label* label = text->addComponent<Label>([](Label& l) {
        l.fontSize = FONT_SIZE;
        l.color = INK;
        l.hAlign = HAlign::Left;
        l.vAlign = VAlign::Top;
        l.wrap = false;
        l.raycastTarget = false;
    });
    box->addComponent<TextEntryBox>([](TextEntryBox& b) {
        b.isSingleLine = true;
        b.maxLength = MAX_NAME_LENGTH;
        // Where the panel sits low (the league introduction), the keyboard covers its buttons:
        // the user pushes it down to reach them.
        b.hasCollapsableKeyboard = true;
    });
    return label;
}

} // namespace

LeagueSignup* BuildLeagueSignup(Element* parent, Vec2 at) {
    Element* panel = AddPlaced(parent, "League Signup", at, {WIDTH, HEIGHT});
    Label* entered = addNameBox(panel);

    auto* signup = panel->addComponent<LeagueSignup>();
    Ref<LeagueSignup> held = signup;
    signup->enteredUsername = entered;

    // Two rows of three suggestions; a tap puts one into the box.
    Element* container = AddPlaced(panel, "Suggestions", {0, 6}, {WIDTH, 116});
    const float pitchX = WIDTH / SLOTS_PER_ROW;
    for (int i = 0; i < SLOTS; ++i) {
        const float x = (static_cast<float>(i % SLOTS_PER_ROW) - 1) * pitchX;
        const float y = i < SLOTS_PER_ROW ? 29.0f : -29.0f;
        Element* slot = AddPicture(container, "Suggestion " + std::to_string(i), "dialog_button",
                                   {x, y}, {pitchX - 10, 54});
        Label* label = AddCentredLabel(AddFill(slot, "Label"), "", 21);
        label->color = SLOT_INK;
        // A long suggestion runs past the button's rounded ends rather than onto two lines.
        label->wrap = false;
        signup->names.emplace_back(label);
        Util::AddEventTriggerListener(slot, PointerEventKind::Click, [held, i] {
            if (LeagueSignup* s = held.get()) s->SelectName(i);
        });
    }
    signup->namesContainer = container;

    Element* more = AddPicture(panel, "More Names", "dialog_button", {-140, -114}, {260, 72});
    AddCentredLabel(AddFill(more, "Label"), "Suggest names", 26);
    Util::AddEventTriggerListener(more, PointerEventKind::Click, [held] {
        if (LeagueSignup* s = held.get()) s->RefreshNames();
    });
    signup->refreshButton = more;

    Element* join = AddPicture(panel, "Sign Up", "dialog_button", {140, -114}, {260, 72});
    AddCentredLabel(AddFill(join, "Label"), "Sign up", 30);
    Util::AddEventTriggerListener(join, PointerEventKind::Click, [held] {
        if (LeagueSignup* s = held.get()) s->AcceptName();
    });

    Element* spinner = AddPicture(panel, "Signup Spinner", "spinner", {0, 6}, {80, 80});
    spinner->addComponent<RotationLoop>();
    signup->waitIndicator = spinner->addComponent<WaitIndicator>();
    spinner->setActive(false);
    return signup;
}

void BuildLeagueSignupScene() {
    Element* body = BuildPage("League Sign-up");
    AddText(body, "Heading", "Choose your league name", {0, 300}, {WIDTH, 50}, 32);
    BuildLeagueSignup(body, {0, 110});
}

} // namespace marrowby
