// Scenes for the shell's tests: pages named as the game's, each a reference canvas with the
// back key and (except the lobby) a red close box, plus the persistent dialog, counting how
// often each was built. The history starts in "Lobby", loaded by start().
#pragma once

#include "platform/core/CanvasScaler.h"
#include "platform/core/Element.h"
#include "platform/headless/Harness.h"
#include "shell/AndroidBackButton.h"
#include "shell/RedCloseBox.h"
#include "shell/SceneStack.h"
#include "ui/IrisPanel.h"

#include <functional>
#include <map>
#include <string>

namespace marrowby::testing {

class ShellScenes {
public:
    explicit ShellScenes(Harness& h) : h_(h) { SceneStack::ConnectDialog(); }

    // Registers a page; extra (optional) puts content on it.
    void add(const std::string& name, std::function<void(Element* page)> extra = {}) {
        h_.engine().scenes().add(name, [this, name, extra] {
            ++builds[name];
            Element* page = Element::create(name + " page");
            page->addComponent<CanvasScaler>();
            page->addComponent<AndroidBackButton>();
            if (name != "Lobby") RedCloseBox::Create(page);
            if (extra) extra(page);
            IrisPanel::Ensure();
        });
    }

    // Registers the usual pages and opens the lobby.
    void start() {
        for (const char* n : {"Lobby", "Menu", "Options", "Cashier", "Rankings"})
            if (!h_.engine().scenes().has(n)) add(n);
        h_.engine().scenes().load("Lobby");
        h_.runFrames(1);
    }

    std::string active() const { return h_.engine().scenes().activeName(); }
    // The page element of the current scene.
    Element* page() const { return h_.engine().findElement(active() + " page"); }

    std::map<std::string, int> builds;

private:
    Harness& h_;
};

} // namespace marrowby::testing
