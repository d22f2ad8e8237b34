// The league sign-up panel: the user picks a league user name, from names the server suggests
// or typed on the game's keyboard into the panel's text box, and the server is asked to create
// that user (Networking::CreateUser). While the panel lives, its busy indicator is the one
// CreateUser waits on. Main thread only; answers arrive through the request's carrier.
#pragma once

#include "foundation/Message.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace marrowby {

class Element;
class Label;
class WaitIndicator;

class LeagueSignup : public Component {
public:
    static constexpr const char* TOO_SHORT_MESSAGE = "Usernames must be at least 3 characters";
    static constexpr int MIN_NAME_LENGTH = 3;

    // The live panel (none before its first frame and after it goes).
    static Ref<LeagueSignup> singleton;

    // ==== scene references =============================================================

    Ref<WaitIndicator> waitIndicator;
    // Holds the suggestion slots; hidden until suggestions have arrived.
    Ref<Element> namesContainer;
    // One label per suggestion slot, in order.
    std::vector<Ref<Label>> names;
    // The label of the text box the user types into.
    Ref<Label> enteredUsername;
    Ref<Element> refreshButton;

    // ==== bound to the panel's controls ================================================

    // Puts the suggestion of slot index into the text box, caret at its end.
    void SelectName(int index);
    void RefreshNames();
    // Takes the typed name: refused when shorter than MIN_NAME_LENGTH after trimming, else
    // handed to the server.
    void AcceptName();

    // ==== the suggestions request ======================================================

    void RequestUserNames();
    void RequestUserNames0(Message& response);
    void NetworkError();

    // The user's text of an edited label: without the caret's suffix, white space trimmed at
    // both ends.
    static std::u16string EnteredName(const std::u16string& labelText);

protected:
    void start() override;
    void onDestroy() override;
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby
