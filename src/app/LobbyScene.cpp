// The lobby: the scene the app starts in. Until the table lobby lands it shows the bankroll
// and opens the menu; the back key quits here, at the bottom of the history.
#include "app/Scenes.h"

#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "shell/Bankroll.h"
#include "shell/SceneSwitcher.h"

namespace marrowby {

void BuildLobbyScene() {
    Element* page = BuildPage("Marrowby Hold'em", true);
    Element* bankroll = Element::create("Bankroll", page);
    bankroll->setSizeDelta({560, 60});
    bankroll->setAnchoredPosition({0, 260});
    bankroll->addComponent<Label>([](Label& l) {
        l.fontSize = 32;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        l.raycastTarget = false;
    });
    bankroll->addComponent<Bankroll>();
    AddPageButton(page, "Menu", 0, SceneSwitcher::OpenMenu);
}

} // namespace marrowby
