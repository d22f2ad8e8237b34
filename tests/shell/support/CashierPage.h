// The game's real lobby and cashier on a headless engine, with a recording rewarded-video
// service, for the cashier's and the video reward's tests: open the pages as the user does,
// read and answer the dialog.
#pragma once

#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "platform/headless/HeadlessRewardedVideo.h"
#include "platform/headless/ScriptedHttp.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <string>

namespace marrowby::testing {

class CashierPage : public ::testing::Test {
protected:
    CashierPage() {
        http.answerAllWith(HttpResult::Success(""));
        InstallLayerHooks();
        RegisterScenes(h.engine().scenes());
    }

    // The lobby (a fresh lobby visit), then the cashier from it.
    void openFromLobby() {
        SceneStack::SwitchToScene(LOBBY_SCENE);
        h.runFrames(2);
        closeAnyDialog();
        openCashier();
    }
    void openCashier() {
        SceneSwitcher::OpenCashier();
        h.runFrames(2);
        ASSERT_EQ(active(), SceneSwitcher::CASHIER);
    }
    void backToLobby() {
        closeAnyDialog();
        SceneStack::PopTopScene();
        h.runFrames(2);
    }

    std::string active() { return h.engine().scenes().activeName(); }
    Element* find(const char* name) { return h.engine().findElement(name); }
    bool shown(const char* name) {
        Element* e = find(name);
        return e && e->activeInHierarchy();
    }
    std::string text(const char* name) {
        Element* e = find(name);
        return e ? toUtf8(e->findComponent<Label>()->text) : "(none)";
    }

    // ---- the dialog ----
    bool dialogUp() { return Iris::alertVisible; }
    std::string message() { return toUtf8(Iris::singleton->message->text); }
    std::string promptLabel() { return toUtf8(Iris::singleton->singleInputLabel->text); }
    std::string buttonText(int i) {
        return toUtf8(Iris::singleton->buttons[i]->findComponentInChildren<Label>(true)->text);
    }
    // Taps the shown button with this caption.
    void press(const std::string& caption) {
        for (int i = 0; i < Iris::MAX_BUTTONS; ++i) {
            Element* b = Iris::singleton->buttons[i].get();
            if (b->activeInHierarchy() && buttonText(i) == caption) {
                ASSERT_TRUE(h.tap(*b));
                h.runFrames(2);
                return;
            }
        }
        FAIL() << "no button " << caption;
    }
    // Types an answer into the open prompt (as the text box leaves it) and presses its button.
    void answer(const std::string& s) {
        ASSERT_EQ(Iris::type, Iris::SINGLE);
        Iris::singleton->singleText->text = toUtf16(s) + Iris::END_HACK;
        ASSERT_TRUE(h.tap(*Iris::singleton->buttons[0]));
        h.runFrames(2);
    }
    void closeDialog() {
        ASSERT_TRUE(dialogUp());
        ASSERT_TRUE(h.tap(*Iris::singleton->closebox));
        h.runFrames(2);
    }
    void closeAnyDialog() {
        if (dialogUp()) closeDialog();
    }

    ScriptedHttp http;
    Harness h{Harness::WithHttp(&http)};
    HeadlessRewardedVideo ads;
    // How many times the cashier page has started (each load and reload logs once).
    int cashierStarts() { return h.countLogged("Cashier.Start: "); }
};

} // namespace marrowby::testing
