/*
 * Keeps the chip balance in the preferences and mirrors it on a label. AddChips and SubtractChips
 * read through ReturnBankroll, which may merge the earlier balance first, and write through
 * SetBankroll, which saves and raises bankrollUpdated. The component's update() sees that flag and
 * rewrites the text.
 */
#include "shell/Bankroll.h"

#include "anim/CustomAnimation.h"
#include "anim/CustomAnimator.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "shell/SceneStack.h"
#include "ui/Iris.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace marrowby {

Ref<Bankroll> Bankroll::singleton;
bool Bankroll::bankrollUpdated = true;
Ref<Component> Bankroll::leagueAnimator;

namespace {
const bool staticsRegistered = Statics::add([] {
    Bankroll::singleton.reset();
    Bankroll::bankrollUpdated = true;
    Bankroll::leagueAnimator.reset();
});

constexpr float PULSE_SECONDS = 0.25f;
} // namespace

// The sum must be formed in 64 bits before it gets here: 2147483647 plus 200 arrives as 2147483847
// and is held at 2147483647.
int32_t Bankroll::saturated(int64_t chips) {
    return static_cast<int32_t>(std::clamp<int64_t>(chips, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int Bankroll::ReturnBankroll() {
    (void)staticsRegistered;
    Prefs& prefs = Engine::current().prefs();
    // Only an absent key means "never set": a stored -1 is a real (if unusual) balance.
    int chips = prefs.HasKey(KEY) ? prefs.GetInt(KEY, DEFAULT_CHIPS) : DEFAULT_CHIPS;
    if (!Util::VariableSeenFirstTime(MERGED_MARKER)) return chips;
    const int earlier = prefs.GetInt(EARLIER_KEY, -1);
    Log::line("CHIPS2: " + std::to_string(earlier));
    // With 5000 under EARLIER_KEY and 1000 here, 5000 is stored. With no earlier balance the -1
    // loses to 1000, which is then stored as well.
    const int merged = std::max(earlier, chips);
    SetBankroll(merged);
    return merged;
}

void Bankroll::SetBankroll(int chips) {
    Prefs& prefs = Engine::current().prefs();
    prefs.SetInt(KEY, chips);
    prefs.Save();
    bankrollUpdated = true;
}

void Bankroll::AddChips(int n, bool showAlert) {
    if (showAlert) {
        Iris::reloadSceneOnClose = true;
        Iris::ShowMessageWithoutTitle(std::to_string(n) +
                                      " chips have been added to your bankroll.");
    }
    SetBankroll(saturated(static_cast<int64_t>(n) + ReturnBankroll()));
}

void Bankroll::SubtractChips(int n) {
    SetBankroll(saturated(static_cast<int64_t>(ReturnBankroll()) - n));
}

void Bankroll::AnimateBankroll() {
    Bankroll* label = singleton.get();
    // The cast gives null when leagueAnimator is unset or of another kind, and then no pulse is
    // queued.
    auto* queue = dynamic_cast<CustomAnimator*>(leagueAnimator.get());
    if (!label || !queue) return;
    auto step = std::make_shared<CustomAnimation>(label->element(), PULSE_SECONDS);
    // Copied before alpha1 is overwritten, so alpha2 takes the value alpha1 was created with.
    step->alpha2 = step->alpha1;
    step->alpha1 = 1;
    step->scale1 = {2, 2, 1};
    step->scale2 = {1, 1, 1};
    step->async = true;
    queue->AddAnimation(step);
}

void Bankroll::AddIAPChips(int n) {
    AddChips(n, true);
}

void Bankroll::ReloadScene() {
    SceneStack::ReloadScene();
}

void Bankroll::start() {
    singleton = this;
    // Makes a new scene's label fill itself even though the balance did not change.
    bankrollUpdated = true;
}

void Bankroll::update() {
    if (!bankrollUpdated) return;
    if (Label* label = element()->findComponent<Label>())
        label->text = toUtf16("Bankroll: " + std::to_string(ReturnBankroll()) + " chips");
    // Cleared last because ReturnBankroll may merge and raise the flag again; the text already
    // holds the merged amount.
    bankrollUpdated = false;
}

} // namespace marrowby
