/*
 * Runs the league name panel around one text box. RequestUserNames asks for suggestions and
 * RequestUserNames0 fills the slots; SelectName copies a slot into the box, and AcceptName trims
 * the box's text and passes it on through Networking::username. Starting the panel hides the slots
 * but sends no request, so something else has to call RequestUserNames or RefreshNames. Each
 * request adds one waiter to the busy indicator, which either the answer or the network error
 * takes off again.
 */
#include "shell/LeagueSignup.h"

#include "components/WaitIndicator.h"
#include "foundation/EndHack.h"
#include "foundation/Utf.h"
#include "online/NetworkRequest.h"
#include "online/Networking.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "text/Cursor.h"
#include "text/Keyboard.h"
#include "text/TextEntryBox.h"
#include "ui/Iris.h"

#include <algorithm>

namespace marrowby {

Ref<LeagueSignup> LeagueSignup::singleton;

namespace {

[[maybe_unused]] const bool kReset = Statics::add([] { LeagueSignup::singleton = {}; });

bool isBlank(char16_t c) {
    switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case u'\u00a0':
    case u'\u1680':
    case u'\u2028':
    case u'\u2029':
    case u'\u202f':
    case u'\u205f':
    case u'\u3000': return true;
    default: return c >= u'\u2000' && c <= u'\u200a';
    }
}

void setShown(const Ref<Element>& e, bool shown) {
    if (Element* el = e.get()) el->setActive(shown);
}

} // namespace

// The caret's suffix has to go first, or blanks typed before it would not be at the end. For
// example, "  Ann " has length 6: from stops at 2 and to at 5, so three characters are kept. For
// text that is all blanks from reaches the end, the second loop stops at once and the result is
// empty.
std::u16string LeagueSignup::EnteredName(const std::u16string& labelText) {
    const std::u16string text = Iris::RemoveEndHack(std::u16string_view(labelText));
    size_t from = 0, to = text.size();
    while (from < to && isBlank(text[from])) ++from;
    while (to > from && isBlank(text[to - 1])) --to;
    return text.substr(from, to - from);
}

void LeagueSignup::start() {
    singleton = this;
    Networking::signupWaitIndicator = waitIndicator;
    setShown(namesContainer, false);
}

void LeagueSignup::onDestroy() {
    if (singleton.get() == this) singleton = {};
    // Cleared only while it is still this panel's indicator, so a panel that goes late does not
    // take away the one a newer panel has set.
    if (Networking::signupWaitIndicator.get() == waitIndicator.get())
        Networking::signupWaitIndicator = {};
}

void LeagueSignup::remapRefs(const CloneMap& map) {
    map.remap(waitIndicator);
    map.remap(namesContainer);
    for (Ref<Label>& n : names) map.remap(n);
    map.remap(enteredUsername);
    map.remap(refreshButton);
}

void LeagueSignup::SelectName(int index) {
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    const Label* slot = names[static_cast<size_t>(index)].get();
    if (!slot) return;
    // A suggestion tapped before the box was: the box takes the keyboard first, so the name
    // lands in this panel's box and not in another one that had focus last.
    Label* box = enteredUsername.get();
    Keyboard* kb = Keyboard::singleton.get();
    if (box && (!kb || kb->textToEdit.get() != box)) {
        // The entry box may sit on the label's own element or on an ancestor, so the walk goes
        // upwards and stops at the nearest one.
        for (Element* e = box->element(); e; e = e->parent()) {
            if (TextEntryBox* entry = e->findComponent<TextEntryBox>()) {
                entry->GainFocus();
                break;
            }
        }
    }
    // The keyboard wakes with the typing layer and names itself on its first frame; until
    // then the caret knows it.
    kb = Keyboard::singleton.get();
    if (!kb)
        if (Cursor* caret = Cursor::singleton.get()) kb = caret->keyboard.get();
    if (kb) {
        kb->SetTextForActiveBoxAndMoveCursorToEnd(slot->text);
    } else if (box) {
        // With no keyboard to write through, the label is set directly and gets the suffix itself,
        // which EnteredName strips again.
        box->text = slot->text + END_HACK_TEXT;
    }
}

void LeagueSignup::RefreshNames() {
    setShown(refreshButton, false);
    RequestUserNames();
}

void LeagueSignup::AcceptName() {
    Label* box = enteredUsername.get();
    if (!box) return;
    const std::u16string name = EnteredName(box->text);
    // The length is taken after trimming, in UTF-16 units: " Ab " leaves 2 and is refused, "Abc"
    // has 3 and passes.
    if (name.size() < static_cast<size_t>(MIN_NAME_LENGTH)) {
        Iris::ShowMessageWithoutTitle(TOO_SHORT_MESSAGE);
        if (Keyboard* kb = Keyboard::singleton.get(); kb && kb->textToEdit.get() == box)
            kb->SetTextForActiveBoxAndMoveCursorToEnd(u"");
        else
            box->text.clear();
        return;
    }
    // CreateUser takes no argument, so the name must be stored before the call.
    Networking::username = toUtf8(name);
    Networking::CreateUser();
}

void LeagueSignup::RequestUserNames() {
    if (WaitIndicator* w = waitIndicator.get()) w->AddWaiter();
    setShown(refreshButton, false);
    Message m;
    m.write2Bytes(Networking::GENERATE_NAMES);
    // The callbacks hold a Ref and look it up on arrival, so an answer that comes after the panel
    // has gone is dropped.
    Ref<LeagueSignup> self = this;
    NetworkRequest::SendMessage(
        [self](Message& response) {
            if (LeagueSignup* s = self.get()) s->RequestUserNames0(response);
        },
        [self] {
            if (LeagueSignup* s = self.get()) s->NetworkError();
        },
        std::move(m), Networking::MARROWBY_POKER_VORN_PORT);
}

void LeagueSignup::RequestUserNames0(Message& response) {
    Log::line("RequestUserNames0");
    // The waiter is removed and the button restored before anything can return early; otherwise a
    // server error or an unreadable count would leave the panel busy with no way to ask again.
    if (WaitIndicator* w = waitIndicator.get()) w->RemoveWaiter();
    setShown(refreshButton, true);
    if (Networking::CheckForServerError(response)) return;
    int count = 0;
    try {
        count = response.read4Bytes();
    } catch (const MessageError&) {
        Log::line("NAMES ANSWER WITHOUT A COUNT");
        return;
    }
    // The count comes from the server, so it is held to the slots there are: with 5 slots, 8 reads
    // five names and -1 reads none. Slots past the count keep their text.
    const int used = std::clamp(count, 0, static_cast<int>(names.size()));
    Log::line("NUMBER OF NAMES: " + std::to_string(used));
    for (int i = 0; i < used; ++i) {
        std::string name;
        try {
            name = response.readString();
        } catch (const MessageError&) {
            // A cut-off answer: the names read so far are shown, the other slots kept.
            Log::line("NAMES ANSWER CUT OFF AFTER " + std::to_string(i));
            break;
        }
        // The name has been read even if its label is gone, so later names still land in their own
        // slots.
        if (Label* slot = names[static_cast<size_t>(i)].get()) slot->text = toUtf16(name);
    }
    setShown(namesContainer, true);
}

void LeagueSignup::NetworkError() {
    if (WaitIndicator* w = waitIndicator.get()) w->RemoveWaiter();
    setShown(refreshButton, true);
    Iris::ShowMessageWithoutTitle(Networking::NETWORK_ERROR_MESSAGE);
}

} // namespace marrowby
