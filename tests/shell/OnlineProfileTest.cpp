// The online profile page in the game's own scenes: the terms the first time, the name prompt
// on the game's keyboard, the picture chooser and the overview; rename; leaving the page when
// the prompt or the chooser is closed before it is done; the sibling app's store page; and
// builds without the page.
#include "shell/OnlineProfile.h"
#include "components/StaticImageSelector.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "shell/SceneSwitcher.h"
#include "support/LiveServer.h"
#include "text/Keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace marrowby {
namespace {

using testing::LiveServer;

// The page's panels, by the names the scene gives them.
const char* const PANELS[] = {"Terms", "Name Alert", "Picture Chooser", "Profile Overview"};

struct Page {
    // The profile page needs no server; the fixture's game is the game as the user starts it.
    LiveServer s;

    Page() { s.open("Lobby"); }

    std::string active() const { return s.h->engine().scenes().activeName(); }
    // The one panel showing, or "" for none or several.
    std::string shown() const {
        std::string one;
        for (const char* p : PANELS) {
            const Element* e = s.find(p);
            if (!e || !e->activeInHierarchy()) continue;
            if (!one.empty()) return "";
            one = p;
        }
        return one;
    }
    bool tap(const std::string& name) const {
        const Element* e = s.find(name);
        return e && s.h->tap(*e);
    }
    void frames(int n) const { s.h->runFrames(n); }
    // Types a name into the prompt's box on the game's keyboard and confirms it.
    void enterName(const std::u16string& name) const {
        frames(12); // the box's delayed focus
        ASSERT_NE(Keyboard::singleton.get(), nullptr);
        Keyboard::singleton->SetTextForActiveBoxAndMoveCursorToEnd(name);
        ASSERT_TRUE(tap("Name OK"));
        frames(1);
    }
};

TEST(OnlineProfile, TheFirstVisitStepsFromTheTermsToTheNameThePictureAndTheOverview) {
    Page p;
    EXPECT_FALSE(OnlineProfile::OnlineProfileReady());
    p.frames(2);
    EXPECT_EQ(p.active(), OnlineProfile::SCENE);
    EXPECT_EQ(p.shown(), "Terms");

    ASSERT_TRUE(p.tap("I Agree"));
    p.frames(2);
    EXPECT_EQ(p.shown(), "Name Alert");
    // The box took the keyboard.
    p.frames(12);
    ASSERT_NE(Keyboard::singleton.get(), nullptr);
    const Element* key = p.s.find("Key a");
    ASSERT_NE(key, nullptr);
    p.s.h->tapAt(Harness::screenPoint(*key, key->rect().center()));
    p.s.h->type("nn");
    p.frames(2);
    ASSERT_TRUE(p.tap("Name OK"));
    p.frames(1);
    EXPECT_EQ(p.s.h->prefs().GetString(OnlineProfile::USERNAME2), "ann");
    EXPECT_TRUE(p.s.h->logged("NAME ENTERED: #ann#"));
    EXPECT_EQ(p.shown(), "Picture Chooser");
    EXPECT_FALSE(OnlineProfile::HasProfileImage());

    ASSERT_TRUE(p.tap("Picture 7"));
    p.frames(1);
    EXPECT_TRUE(OnlineProfile::HasProfileImage());
    EXPECT_EQ(p.shown(), "Profile Overview");
    const Element* picture = p.s.find("Profile Picture");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->findComponent<Image>()->sprite, nullptr);
    EXPECT_EQ(picture->findComponent<Image>()->sprite->name, "avatar_7");
    EXPECT_EQ(p.s.find("Profile Name")->findComponent<Label>()->text, u"ann");

    // Complete now: nothing more to open.
    p.frames(1);
    EXPECT_TRUE(OnlineProfile::OnlineProfileReady());
    p.frames(2);
    EXPECT_EQ(p.active(), OnlineProfile::SCENE);
    EXPECT_EQ(p.s.h->countLogged("NAME ENTERED"), 1);
}

TEST(OnlineProfile, ClosingAStepBeforeItIsDoneLeavesThePage) {
    struct Case {
        const char* what;
        const char* name; // stored display name, or nullptr
        bool picture;
        const char* closeIn; // the panel whose close box is tapped
        bool leaves;
    };
    const Case cases[] = {
        {"prompt without a name", nullptr, false, "Name Alert", true},
        {"chooser without a picture", "Bo", false, "Picture Chooser", true},
        {"prompt with a name (rename)", "Bo", true, "Name Alert", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        if (c.name) p.s.h->prefs().SetString(OnlineProfile::USERNAME2, c.name);
        if (c.picture) p.s.h->prefs().SetInt(OnlineProfile::PROFILE_IMAGE, 1);
        if (c.picture) OnlineProfile::showProfileNameInput = true;
        SceneSwitcher::OpenOnlineProfile();
        p.frames(2);
        ASSERT_EQ(p.shown(), c.closeIn);
        Element* panel = p.s.find(c.closeIn);
        ASSERT_TRUE(p.s.h->tap(*panel->getChild("Close")));
        p.frames(2);
        if (c.leaves) {
            EXPECT_EQ(p.active(), "Lobby");
        } else {
            EXPECT_EQ(p.active(), OnlineProfile::SCENE);
            EXPECT_EQ(p.shown(), "Profile Overview");
        }
    }
}

TEST(OnlineProfile, RenameBringsTheNamePromptBackOverAnExistingName) {
    Page p;
    p.s.h->prefs().SetString(OnlineProfile::USERNAME2, "Bo");
    p.s.h->prefs().SetInt(OnlineProfile::PROFILE_IMAGE, 1);
    SceneSwitcher::OpenOnlineProfile();
    p.frames(2);
    ASSERT_EQ(p.shown(), "Profile Overview");
    EXPECT_EQ(p.s.find("Profile Name")->findComponent<Label>()->text, u"Bo");

    ASSERT_TRUE(p.tap("Rename"));
    p.frames(2);
    EXPECT_EQ(p.active(), OnlineProfile::SCENE);
    EXPECT_EQ(p.shown(), "Name Alert");
    p.enterName(u"Bodil");
    EXPECT_EQ(p.s.h->prefs().GetString(OnlineProfile::USERNAME2), "Bodil");
    // The picture was chosen before: straight to the overview.
    EXPECT_EQ(p.shown(), "Profile Overview");
    p.frames(1);
    EXPECT_EQ(p.s.find("Profile Name")->findComponent<Label>()->text, u"Bodil");
}

TEST(OnlineProfile, TheSiblingAppBannerOpensItsStorePageFromTheSettings) {
    for (const std::string app : {"org.example.sibling", ""}) {
        SCOPED_TRACE(app);
        Page p;
        p.s.h->settings().siblingAppProfile = app;
        p.s.h->prefs().SetString(OnlineProfile::USERNAME2, "Bo");
        p.s.h->prefs().SetInt(OnlineProfile::PROFILE_IMAGE, 1);
        SceneSwitcher::OpenOnlineProfile();
        p.frames(2);
        ASSERT_TRUE(p.tap("Sibling App"));
        if (app.empty()) {
            EXPECT_TRUE(p.s.h->services().opened().empty());
            EXPECT_TRUE(p.s.h->logged("CROSS PROMO: NO SIBLING APP IN THE SETTINGS"));
        } else {
            ASSERT_EQ(p.s.h->services().opened().size(), 1u);
            EXPECT_EQ(p.s.h->services().opened()[0], "market://details?id=" + app);
        }
    }
}

TEST(OnlineProfile, ABuildWithoutThePageLeavesItAsLaidOut) {
    Page p;
    p.s.h->device().package = "org.marrowby.tarn.holdem";
    SceneSwitcher::OpenOnlineProfile();
    p.frames(2);
    // No step is brought up: the terms stay as laid out, and no prompt takes the keyboard.
    EXPECT_EQ(p.shown(), "Terms");
    p.frames(12);
    EXPECT_FALSE(p.s.h->logged("FOCUS GAINED"));
}

} // namespace
} // namespace marrowby
