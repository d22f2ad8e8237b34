/*
 * Keeps the profile in two preferences, a name and a picture flag, and steps the page's panels
 * according to which of them is present. OnlineProfileReady is the gate: it returns true for a
 * complete profile and otherwise pushes the page. The static flags carry a request across the
 * scene load, and start uses each one once, clearing it as it does. After that the control
 * handlers move between the panels or pop the page.
 */
#include "shell/OnlineProfile.h"

#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Device.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Services.h"
#include "platform/core/Settings.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "shell/SceneStack.h"
#include "ui/Iris.h"

namespace marrowby {

bool OnlineProfile::showTOS = false;
bool OnlineProfile::showProfileNameInput = false;

namespace {

[[maybe_unused]] const bool kReset = Statics::add([] {
    OnlineProfile::showTOS = false;
    OnlineProfile::showProfileNameInput = false;
});

void hide(Element* e) {
    if (e) e->setActive(false);
}

// The keyboard goes down with the prompt it typed into.
void hideKeyboard() {
    if (Iris* d = Iris::singleton.get())
        if (Element* typing = d->typing.get()) typing->setActive(false);
}

} // namespace

bool OnlineProfile::OnlineProfileReady() {
    // Checked before the profile itself, so the first call opens the page for the terms even if a
    // name and a picture are already stored.
    if (Util::VariableSeenFirstTime(SHOW_TOS)) {
        showTOS = true;
    } else if (Username() && HasProfileImage()) {
        return true;
    }
    SceneStack::PushScene(SCENE);
    return false;
}

std::optional<std::string> OnlineProfile::Username() {
    std::string name = Engine::current().prefs().GetString(USERNAME2, "");
    if (name.empty()) return std::nullopt;
    return name;
}

bool OnlineProfile::HasProfileImage() {
    return Engine::current().prefs().GetInt(PROFILE_IMAGE, 0) == 1;
}

void OnlineProfile::start() {
    if (Engine::current().device().packageId().find(NO_PROFILE_PACKAGE) != std::string::npos)
        return;
    // No panel is touched here, so the scene stays as laid out. With the flag cleared, the next
    // load goes on to the name or picture step.
    if (showTOS) {
        showTOS = false;
        return;
    }
    if (showProfileNameInput || !Username()) {
        showProfileNameInput = false;
        showOnly(onlineNameAlert.get());
        return;
    }
    showPictureStep();
}

void OnlineProfile::update() {
    // Copied every frame, so a newly stored name appears without any handler having to refresh the
    // label.
    if (Label* l = onlineProfileName.get()) l->text = toUtf16(Username().value_or(""));
}

void OnlineProfile::remapRefs(const CloneMap& map) {
    map.remap(onlineNameAlert);
    map.remap(nameField);
    map.remap(profileImageSelector);
    map.remap(onlineProfileOverview);
    map.remap(onlineProfileOverviewImage);
    map.remap(onlineProfileName);
    map.remap(terms);
}

// Hides all four panels before activating the chosen one, so the order matters: the chosen panel
// is normally among those just hidden. A null panel leaves all of them hidden.
void OnlineProfile::showOnly(Element* panel) {
    hide(terms.get());
    hide(onlineNameAlert.get());
    hide(profileImageSelector ? profileImageSelector->element() : nullptr);
    hide(onlineProfileOverview.get());
    if (panel) panel->setActive(true);
}

void OnlineProfile::showPictureStep() {
    if (HasProfileImage()) {
        showOnly(onlineProfileOverview.get());
    } else {
        showOnly(profileImageSelector ? profileImageSelector->element() : nullptr);
    }
}

void OnlineProfile::NameEntered() {
    hide(onlineNameAlert.get());
    hideKeyboard();
    // The caret's suffix is stripped so that only the typed text is stored. A missing field gives
    // an empty name, which Username reports as none.
    const std::string name =
        nameField ? toUtf8(Iris::RemoveEndHack(std::u16string_view(nameField->text))) : "";
    Prefs& prefs = Engine::current().prefs();
    prefs.SetString(USERNAME2, name);
    prefs.Save();
    Log::line("NAME ENTERED: #" + name + "#");
    showPictureStep();
}

void OnlineProfile::ImageSelected() {
    if (Image* i = onlineProfileOverviewImage.get())
        if (StaticImageSelector::lastSelectedSprite)
            i->sprite = StaticImageSelector::lastSelectedSprite;
}

void OnlineProfile::RenameAction() {
    // Must be set before the reload, because start of the reloaded page reads it to show the
    // prompt although a name exists.
    showProfileNameInput = true;
    SceneStack::ReloadScene();
}

void OnlineProfile::NameAlertClosed() {
    hideKeyboard();
    // Closing the first prompt without a stored name leaves the page; cancelling a rename keeps
    // the old name and returns to the overview.
    if (!Username()) {
        SceneStack::PopTopScene();
        return;
    }
    hide(onlineNameAlert.get());
    if (Element* o = onlineProfileOverview.get()) o->setActive(true);
}

void OnlineProfile::ProfileImageSelectorClosed() {
    // The same rule as for the name prompt: with no picture chosen yet the page is left, otherwise
    // the earlier picture stands.
    if (!HasProfileImage()) {
        SceneStack::PopTopScene();
        return;
    }
    hide(profileImageSelector ? profileImageSelector->element() : nullptr);
    if (Element* o = onlineProfileOverview.get()) o->setActive(true);
}

void OnlineProfile::crossPromo() {
    const std::string& app = Engine::current().settings().siblingAppProfile;
    if (app.empty()) {
        Log::line("CROSS PROMO: NO SIBLING APP IN THE SETTINGS");
        return;
    }
    Engine::current().services().openUrl(STORE_PAGE + app);
}

} // namespace marrowby
