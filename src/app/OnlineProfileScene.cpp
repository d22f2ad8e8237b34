// The online profile page. Its panels, of which one shows at a time: the terms (as the page is
// laid out), the name prompt with a text box on the game's keyboard, the picture chooser, and
// the overview with the picture, the name, a rename button and the sibling app's banner.
#include "app/Scenes.h"

#include "components/ClickMessenger.h"
#include "components/StaticImageSelector.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "shell/OnlineProfile.h"
#include "shell/SceneStack.h"
#include "text/TextEntryBox.h"
#include "ui/Pictures.h"

#include <functional>
#include <string>

namespace marrowby {

namespace {

constexpr Color INK{0.16f, 0.18f, 0.22f};
constexpr int PICTURES = 12;
// A display name fits the overview's line at this length.
constexpr int MAX_NAME_LENGTH = 20;

constexpr const char* TERMS =
    "Your profile name and picture stay on this device.  They are not sent to any server "
    "and are not shown to other players.\n\nThe league is a separate thing: its user name, "
    "chosen on the Rankings page, and the points your table wins are sent to the game "
    "server to rank you against other players.  Chips have no value outside the game and "
    "cannot be exchanged for money.";

// A small close box in a panel's top-right corner.
void addCloseBox(Element* panel, Vec2 at, std::function<void()> action) {
    Element* box = AddPicture(panel, "Close", "close_box", at, {64, 64});
    Util::AddEventTriggerListener(box, PointerEventKind::Click, std::move(action));
}

Element* buildTerms(Element* body) {
    Element* panel = AddPlaced(body, "Terms", {0, 0}, {600, 700});
    AddText(panel, "Terms Title", "Terms of Service", {0, 290}, {580, 60}, 36);
    Element* text = AddPlaced(panel, "Terms Text", {0, 40}, {560, 420});
    text->addComponent<Label>([](Label& l) {
        l.text = toUtf16(TERMS);
        l.fontSize = 26;
        l.hAlign = HAlign::Left;
        l.vAlign = VAlign::Top;
        l.raycastTarget = false;
    });
    // Agreeing opens the page again, now at its first step.
    AddPageButton(panel, "I Agree", -260, [] { SceneStack::ReloadScene(); });
    return panel;
}

Element* buildNameAlert(Element* body, OnlineProfile* profile) {
    Ref<OnlineProfile> held = profile;
    Element* panel = AddPicture(body, "Name Alert", "dialog_panel", {0, 160}, {600, 360});
    if (Image* i = panel->findComponent<Image>()) i->type = ImageType::Sliced;
    Element* title = AddText(panel, "Name Title", "Choose a display name", {0, 110}, {520, 56}, 32);
    title->findComponent<Label>()->color = INK;
    addCloseBox(panel, {260, 140}, [held] {
        if (OnlineProfile* p = held.get()) p->NameAlertClosed();
    });
    Element* box = AddPicture(panel, "Name Field", "text_field", {0, 10}, {520, 76});
    if (Image* i = box->findComponent<Image>()) i->type = ImageType::Sliced;
    Element* text = Element::create("Text", box);
    text->setAnchors({0, 0}, {1, 1});
    // From the top: the edited text carries a second, empty line after it for the caret.
    text->setOffsetMin({14, 14});
    text->setOffsetMax({-14, -17});
    profile->nameField = text->addComponent<Label>([](Label& l) {
        l.text = toUtf16(OnlineProfile::Username().value_or(""));
        l.fontSize = 30;
        l.color = INK;
        l.hAlign = HAlign::Left;
        l.vAlign = VAlign::Top;
        l.wrap = false;
        l.raycastTarget = false;
    });
    box->addComponent<TextEntryBox>([](TextEntryBox& b) {
        b.isSingleLine = true;
        b.maxLength = MAX_NAME_LENGTH;
        b.hasInitialFocus = true;
    });
    Element* ok = AddPicture(panel, "Name OK", "dialog_button", {0, -110}, {240, 80});
    AddCentredLabel(AddFill(ok, "Label"), "OK", 30);
    Util::AddEventTriggerListener(ok, PointerEventKind::Click, [held] {
        if (OnlineProfile* p = held.get()) p->NameEntered();
    });
    return panel;
}

StaticImageSelector* buildChooser(Element* body, OnlineProfile* profile, Element* overview) {
    Ref<OnlineProfile> held = profile;
    // The chooser lays its grid out from (-270, 380) of its own element, in rows 180 apart:
    // scaled down, three rows of four fit under the title.
    Element* panel = AddPlaced(body, "Picture Chooser", {0, -40}, {640, 960});
    panel->setLocalScale({0.8f, 0.8f, 1});
    AddText(panel, "Chooser Title", "Choose a picture", {0, 490}, {560, 70}, 40);
    addCloseBox(panel, {310, 490}, [held] {
        if (OnlineProfile* p = held.get()) p->ProfileImageSelectorClosed();
    });
    Element* button = Element::create("Picture", panel);
    button->addComponent<Image>([](Image& i) { i.preserveAspect = true; });
    button->addComponent<ClickMessenger>();
    button->setActive(false);
    return panel->addComponent<StaticImageSelector>([&](StaticImageSelector& s) {
        s.buttonTemplate = button;
        s.spritesPerRow = 4;
        s.toActivateOnSelection = overview;
        s.toNotifyOnSelection = profile->element();
        s.name = OnlineProfile::PROFILE_IMAGE;
        for (int i = 0; i < PICTURES; ++i)
            s.selectableSprites.push_back(Pictures::Get("avatar_" + std::to_string(i)));
    });
}

Element* buildOverview(Element* body, OnlineProfile* profile) {
    Ref<OnlineProfile> held = profile;
    Element* panel = AddPlaced(body, "Profile Overview", {0, 0}, {600, 700});
    Element* picture = AddPicture(panel, "Profile Picture", "avatar_0", {0, 200}, {260, 260}, true);
    profile->onlineProfileOverviewImage = picture->findComponent<Image>();
    Element* name = AddText(panel, "Profile Name", "", {0, 20}, {580, 64}, 40);
    profile->onlineProfileName = name->findComponent<Label>();
    AddPageButton(panel, "Rename", -90, [held] {
        if (OnlineProfile* p = held.get()) p->RenameAction();
    });
    Element* banner =
        AddPicture(panel, "Sibling App", "banner_cross_promo", {0, -250}, {600, 150}, true);
    Util::AddEventTriggerListener(banner, PointerEventKind::Click, [held] {
        if (OnlineProfile* p = held.get()) p->crossPromo();
    });
    return panel;
}

} // namespace

void BuildOnlineProfileScene() {
    Element* body = BuildPage("Online Profile");
    auto* profile = body->addComponent<OnlineProfile>();
    profile->terms = buildTerms(body);
    Element* overview = buildOverview(body, profile);
    profile->onlineProfileOverview = overview;
    profile->onlineNameAlert = buildNameAlert(body, profile);
    StaticImageSelector* selector = buildChooser(body, profile, overview);
    profile->profileImageSelector = selector;
    // The terms show as laid out; the first frame brings up the step the profile is at.
    overview->setActive(false);
    profile->onlineNameAlert->setActive(false);
    selector->element()->setActive(false);
}

} // namespace marrowby
