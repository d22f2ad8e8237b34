// The editing half of Keyboard: the pending input, the per-frame step that applies it to the
// focused label, insertion, deletion by character, word and sentence, and undo. The edited
// label always holds the user's text followed by END_HACK; every index below is a caret index
// into the user's text (0 .. its length), in UTF-16 units.
#include "text/Keyboard.h"

#include "foundation/EndHack.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Visuals.h"
#include "text/Cursor.h"
#include "text/Droplet.h"
#include "text/TextEntryBox.h"
#include "ui/Iris.h"

#include <mutex>
#include <string>

namespace marrowby {

namespace {

constexpr char16_t BACKSPACE = u'\b';
constexpr char16_t NEWLINE = u'\n';
constexpr char16_t TAB = u'\t';
// The hardware arrow keys' codes.
constexpr char16_t ARROW_UP = 0xF700;
constexpr char16_t ARROW_DOWN = 0xF701;
constexpr char16_t ARROW_LEFT = 0xF702;
constexpr char16_t ARROW_RIGHT = 0xF703;
// Typed characters that are taken: Latin-1 and a little beyond, and the private-use glyphs of
// the emoji and icon fonts.
constexpr char16_t PLAIN_FIRST = 0x0020;
constexpr char16_t PLAIN_LAST = 0x0100;
constexpr char16_t GLYPH_FIRST = 0xE000;
constexpr char16_t GLYPH_LAST = 0xEA69;
// Returned by the deletions when there was nothing to delete.
const std::u16string NOTHING = u"\u00f8";

constexpr int REPEAT_DELAY = 5;
constexpr float UNDO_GUARD_SECONDS = 0.1f;

bool isWordStop(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u' ' || c == u',' || c == u'.';
}

bool isSentenceStop(char16_t c) {
    return c == u'\n' || c == u'!' || c == u'.';
}

bool isStop(const std::u16string& c, bool (*stop)(char16_t)) {
    return c.size() == 1 && stop(c[0]);
}

void setVisible(const Ref<Element>& e, bool visible) {
    if (Element* el = e.get()) el->setActive(visible);
}

} // namespace

// ---- helpers -------------------------------------------------------------------------------

namespace {

Cursor* caretOf(const Keyboard& k) {
    Cursor* c = k.cursor.get();
    return c ? c : Cursor::singleton.get();
}

// The label being edited, with the suffix in place: every index below counts on it.
Label* editedLabel(const Keyboard& k) {
    Label* label = k.textToEdit.get();
    if (label && !EndsWithEndHack(label->text)) {
        label->text += END_HACK_TEXT;
        if (Cursor* c = caretOf(k)) c->endChecked = true;
    }
    return label;
}

int caretIndex(const Keyboard& k, const Label& label) {
    const Cursor* c = caretOf(k);
    const int index = c ? c->lastCharIndex : 0;
    return std::clamp(index, 0, UserTextLength(label.text));
}

} // namespace

// ---- pending input -------------------------------------------------------------------------

void Keyboard::AddStringFromMobileKeyboard(const std::u16string& s) {
    {
        std::lock_guard<std::recursive_mutex> hold(charLock);
        charsToProcessFromMobileKeyboard += s;
    }
    setVisible(deleteWordButton, false);
    if (s != std::u16string(1, BACKSPACE)) clearUndoDelete();
}

void Keyboard::processPendingInput() {
    if (!textEntryBox) return;
    if (Iris::alertVisible && !Cursor::alertShowingCursor) return;

    if (deleteButtonDown) {
        ++deleteDownFrameCount;
        if (deleteDownFrameCount % deleteFrameDelay == 0) {
            deleteFrameDelay = REPEAT_DELAY;
            std::lock_guard<std::recursive_mutex> hold(charLock);
            charsToProcessFromMobileKeyboard += BACKSPACE;
        }
    } else {
        deleteDownFrameCount = 0;
    }

    std::u16string input = toUtf16(Engine::current().input().typedText());
    {
        std::lock_guard<std::recursive_mutex> hold(charLock);
        input += charsToProcessFromMobileKeyboard;
        charsToProcessFromMobileKeyboard.clear();
    }
    if (input.empty()) return;
    Cursor::mouseWasDragged = false;

    const TextEntryBox* box = textEntryBox.get();
    const bool singleLine = box && box->isSingleLine;
    for (const char16_t c : input) {
        Cursor* caret = caretOf(*this);
        if (c == NEWLINE) {
            if (!singleLine) {
                ReturnAction();
                clearUndoDelete();
            }
        } else if (c == TAB) {
            AddString(u"\t");
            clearUndoDelete();
        } else if (c == BACKSPACE) {
            DeleteAction(true);
        } else if (c < PLAIN_FIRST) {
            // Other control characters mean nothing here.
        } else if (c >= ARROW_UP && c <= ARROW_RIGHT) {
            if (caret) {
                if (c == ARROW_UP)
                    caret->MoveCursorVertically(1);
                else if (c == ARROW_DOWN)
                    caret->MoveCursorVertically(-1);
                else if (c == ARROW_LEFT)
                    caret->MoveCursorHorizontally(-1, true);
                else
                    caret->MoveCursorHorizontally(1, true);
            }
            clearUndoDelete();
        } else if ((c >= PLAIN_FIRST && c <= PLAIN_LAST) || (c >= GLYPH_FIRST && c <= GLYPH_LAST)) {
            AddString(std::u16string(1, c));
            clearUndoDelete();
        }
        // Anything else (other scripts, surrogate halves, symbols the fonts do not carry) is
        // dropped.
    }
}

// ---- inserting -----------------------------------------------------------------------------

void Keyboard::AddString(const std::u16string& s) {
    Label* label = editedLabel(*this);
    if (!label) return;
    const TextEntryBox* box = textEntryBox.get();
    const int maxLength = box ? box->maxLength : 0;
    const int length = UserTextLength(label->text);
    if (s == u"\n") Log::line("NEWLINE PRESSED");
    Log::line("CURRENT LENGTH: " + std::to_string(length) + "\t" + std::to_string(maxLength));
    // One character counts, whatever the length of s.
    if (maxLength != 0 && length + 1 > maxLength) return;
    std::u16string insert = s;
    if (box && box->isPassword && insert == u" ") insert = u"_";
    const int at = caretIndex(*this, *label);
    label->text.insert(static_cast<size_t>(at), insert);
    Cursor* caret = caretOf(*this);
    if (!caret) return;
    caret->lastCharIndex = at;
    // Only a newline lets the caret change line as it moves.
    caret->MoveCursorHorizontally(static_cast<int>(insert.size()), insert == u"\n");
    if (Droplet* d = caret->droplet.get()) d->SetShown(false);
    Util::SetAlpha(caret->element(), 1);
}

void Keyboard::ReturnAction() {
    AddString(u"\n");
}

// ---- deleting ------------------------------------------------------------------------------

namespace {

// What one deletion step did: the character it returned, and whether it removed it (a real
// "ø" in the text is returned like the nothing-deleted marker, but it is gone).
struct Step {
    std::u16string c;
    bool removed = false;
};

Step deleteBackward(Keyboard& k, bool rememberDelete) {
    Log::line("DELETE ACTION");
    Label* label = editedLabel(k);
    Cursor* caret = caretOf(k);
    if (!label || !caret) return {NOTHING, false};
    const int at = caretIndex(k, *label);
    if (at == 0) return {NOTHING, false};
    const std::u16string c(1, label->text[static_cast<size_t>(at - 1)]);
    if (rememberDelete) k.deletedStrings.push_back(c);
    caret->lastCharIndex = at;
    caret->MoveCursorHorizontally(-1, true);
    label->text.erase(static_cast<size_t>(at - 1), 1);
    setVisible(k.deleteWordButton, true);
    setVisible(k.undoDeleteButton, true);
    Log::line("DELETE ACTION: " + std::to_string(caret->lastCharIndex) + "\t" + toUtf8(c));
    return {c, true};
}

Step deleteForward(Keyboard& k, bool (*stop)(char16_t)) {
    Label* label = editedLabel(k);
    if (!label) return {NOTHING, false};
    const int at = caretIndex(k, *label);
    // The end of the user's text is the end: the suffix behind it is never deleted.
    if (at >= UserTextLength(label->text)) return {NOTHING, false};
    const char16_t ch = label->text[static_cast<size_t>(at)];
    const std::u16string c(1, ch);
    if (stop(ch)) return {c, false};
    label->text.erase(static_cast<size_t>(at), 1);
    setVisible(k.deleteWordButton, true);
    setVisible(k.undoDeleteButton, true);
    Log::line("DELETE ACTION: " + std::to_string(at) + "\t" + toUtf8(c));
    return {c, true};
}

} // namespace

std::u16string Keyboard::DeleteAction(bool rememberDelete) {
    return deleteBackward(*this, rememberDelete).c;
}

void Keyboard::DeleteAction() {
    DeleteAction(true);
}

std::u16string Keyboard::DeleteForwardAction(const std::u16string& charToStopAt) {
    return deleteForward(*this, charToStopAt == u"." ? isSentenceStop : isWordStop).c;
}

void Keyboard::DeleteWordAction() {
    Log::line("DeleteWordAction");
    wordDeleted = true;
    std::u16string record;
    // Backward: the word before the caret and the separator in front of it.
    while (true) {
        const Step s = deleteBackward(*this, false);
        if (s.removed) record.insert(0, s.c);
        if (s.c == NOTHING || isStop(s.c, isWordStop)) break;
    }
    // Forward: the rest of the word; the separator after it stays.
    while (true) {
        const Step s = deleteForward(*this, isWordStop);
        if (s.c == NOTHING || isStop(s.c, isWordStop)) {
            if (s.removed) record += s.c; // a real "ø", gone with the word
            break;
        }
        record += s.c;
    }
    deletedStrings.push_back(record);
}

void Keyboard::DeleteSentenceAction() {
    Log::line("DeleteSentenceAction");
    std::u16string record;
    // Backward, up to and including the stop that ends the previous sentence. That stop is
    // not recorded: the current sentence's own stop takes its place.
    std::u16string previousStop;
    while (true) {
        const Step s = deleteBackward(*this, false);
        if (isStop(s.c, isSentenceStop)) {
            previousStop = s.c;
            break;
        }
        if (s.removed) record.insert(0, s.c);
        if (s.c == NOTHING) break;
    }
    // Forward, up to the current sentence's stop, which stays.
    std::u16string ownStop;
    while (true) {
        const Step s = deleteForward(*this, isSentenceStop);
        if (isStop(s.c, isSentenceStop)) {
            ownStop = s.c;
            break;
        }
        if (s.removed) record += s.c;
        if (s.c == NOTHING) break;
    }
    Cursor* caret = caretOf(*this);
    Label* label = editedLabel(*this);
    if (!previousStop.empty() && !ownStop.empty() && label && caret) {
        // One stop remains where there were two: it ends the previous sentence, as that
        // sentence's own stop did ("!" stays "!" before a sentence that ended in "."), and undo
        // puts the deleted sentence and its stop back after it.
        const int at = caretIndex(*this, *label);
        label->text[static_cast<size_t>(at)] = previousStop[0];
        record += ownStop;
        caret->lastCharIndex = at;
        caret->MoveCursorHorizontally(1);
    } else if (!previousStop.empty() && label && caret) {
        // No stop after the caret: the previous sentence keeps its own, so that undo gives
        // back exactly the text that was there.
        const int at = caretIndex(*this, *label);
        label->text.insert(static_cast<size_t>(at), previousStop);
        caret->lastCharIndex = at;
        caret->MoveCursorHorizontally(1);
    }
    // With no stop before the caret the sentence began the text: its own stop stays where it
    // is, in front of the caret's new place, and undo inserts the sentence before it.
    deletedStrings.push_back(record);
}

// ---- undo ----------------------------------------------------------------------------------

void Keyboard::UndeleteAction() {
    undeletePressed = true;
    startRoutine(clearUndeletePressed());
    {
        std::lock_guard<std::recursive_mutex> hold(charLock);
        // The most recent deletion goes back first, so single backspaces come back in
        // reading order.
        while (!deletedStrings.empty()) {
            charsToProcessFromMobileKeyboard += deletedStrings.back();
            deletedStrings.pop_back();
        }
    }
    if (Cursor* caret = caretOf(*this)) caret->ForceShowCursor();
    setVisible(undoDeleteButton, false);
}

void Keyboard::clearUndoDelete() {
    setVisible(undoDeleteButton, false);
    deletedStrings = {};
}

Routine Keyboard::clearUndeletePressed() {
    co_await Wait(UNDO_GUARD_SECONDS);
    undeletePressed = false;
}

// ---- replacing the text --------------------------------------------------------------------

void Keyboard::SetTextForActiveBoxAndMoveCursorToEnd(const std::u16string& text) {
    Label* label = textToEdit.get();
    const std::u16string user =
        EndsWithEndHack(text) ? text.substr(0, text.size() - END_HACK_LENGTH) : text;
    if (label) label->text = user;
    Cursor* caret = caretOf(*this);
    if (caret) caret->lastCharIndex = static_cast<int>(user.size());
    if (label) label->text += END_HACK_TEXT;
    if (!caret) return;
    caret->MoveToLastCharIndex(false);
    if (Droplet* d = caret->droplet.get()) d->SetShown(false);
}

} // namespace marrowby
