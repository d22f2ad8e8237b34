// The online profile page: a display name and a picture kept on the device, reached through a
// terms step the first time. The page steps from the terms to the name prompt, the picture
// chooser and the overview; closing the prompt or the chooser before it is done leaves the
// page. Nothing here talks to the server: the league user name is a separate thing.
// Main thread only.
#pragma once

#include "components/StaticImageSelector.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>

namespace marrowby {

class Element;
class Image;
class Label;

class OnlineProfile : public Component, public ImageSelectedReceiver {
public:
    static constexpr const char* SCENE = "OnlineProfile";
    // The display name; empty: none.
    static constexpr const char* USERNAME2 = "USERNAME2";
    // 1 once a picture was chosen (set by the chooser).
    static constexpr const char* PROFILE_IMAGE = "PROFILE_IMAGE";
    // Marker of the terms step.
    static constexpr const char* SHOW_TOS = "SHOW TOS7";
    // Builds whose package identifier holds this have no profile page.
    static constexpr const char* NO_PROFILE_PACKAGE = "tarn";
    static constexpr const char* STORE_PAGE = "market://details?id=";

    // ==== scene references =============================================================

    Ref<Element> onlineNameAlert;
    // The label of the name prompt's text box.
    Ref<Label> nameField;
    Ref<StaticImageSelector> profileImageSelector;
    Ref<Element> onlineProfileOverview;
    Ref<Image> onlineProfileOverviewImage;
    Ref<Label> onlineProfileName;
    // The terms content, shown as laid out until a later step replaces it (optional).
    Ref<Element> terms;

    // Set for the next first frame of the page.
    static bool showTOS;
    static bool showProfileNameInput;

    // True when the profile is complete; otherwise opens the page (the terms the first time)
    // and false.
    static bool OnlineProfileReady();
    static std::optional<std::string> Username();
    static bool HasProfileImage();

    // ==== bound to controls ============================================================

    void NameEntered();
    void ImageSelected() override;
    void RenameAction();
    void NameAlertClosed();
    void ProfileImageSelectorClosed();
    // Opens the store page of the sibling app named in the settings.
    void crossPromo();

protected:
    void start() override;
    void update() override;
    void remapRefs(const CloneMap& map) override;

private:
    // The overview once a picture was chosen, else the chooser.
    void showPictureStep();
    void showOnly(Element* panel);
};

} // namespace marrowby
