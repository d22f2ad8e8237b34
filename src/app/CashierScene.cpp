// The cashier page. Until its chip sources land it holds the bankroll and the free top-up for a
// player who cannot cover any buy-in, so the lobby's "Visit the Cashier" always leads on.
#include "app/Scenes.h"

#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "shell/Bankroll.h"
#include "shell/FreeTopUp.h"

namespace marrowby {

void BuildCashierScene() {
    Element* body = BuildPage("Cashier");

    Element* bankroll = AddText(body, "Bankroll", "", {0, 300}, {560, 50}, 30);
    bankroll->addComponent<Bankroll>();

    Element* text = AddText(body, "Free chips text", "", {0, 170}, {520, 140}, 26);

    auto* offer = body->addComponent<FreeTopUpOffer>();
    Ref<FreeTopUpOffer> held = offer;
    Element* button = AddPageButton(body, "Free Chips", 30, [held] {
        if (FreeTopUpOffer* o = held.get()) o->Take();
    });
    offer->text = text;
    offer->button = button;
    // Hidden until the first frame says the chips are there to take.
    button->setActive(false);
}

} // namespace marrowby
