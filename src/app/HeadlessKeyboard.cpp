#include "app/HeadlessKeyboard.h"

#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "foundation/EndHack.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "shell/SceneStack.h"
#include "text/Keyboard.h"
#include "text/TextEntryBox.h"

#include <string>

namespace marrowby {

namespace {

// The box's focus comes 0.1 s after the page opens; half a second is plenty.
constexpr int OPENING_FRAMES = 30;
// Longer than a key's hold delay, so the accents open.
constexpr int HOLD_FRAMES = 60;

// Taps the middle of the active element called name; false when there is none.
bool tap(Harness& h, const std::string& name) {
    const Element* e = h.engine().findElement(name);
    if (!e || !e->hasRect() || !e->activeInHierarchy()) return false;
    h.tapAt(Harness::screenPoint(*e, e->rect().center()));
    return true;
}

bool shows(Harness& h, const std::string& name) {
    const Element* e = h.engine().findElement(name);
    return e && e->activeInHierarchy();
}

// The layout whose rows hold c (a capital counts as its letter), or -1.
int layoutOf(const Keyboard& kb, char16_t c) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    for (int layout = 0; layout < 3; ++layout)
        for (const auto* rows : {&kb.keys1, &kb.keys2, &kb.keys3, &kb.keys4})
            if ((*rows)[layout].find(c) != std::u16string::npos) return layout;
    return -1;
}

// Brings up layout 0, 1 or 2 with the layout keys, as a user would.
void showLayout(Harness& h, int layout) {
    if (layout == 0) {
        tap(h, "letters");
        return;
    }
    if (!shows(h, "symbols") && !shows(h, "numbers")) tap(h, "letters"); // from the symbols
    tap(h, "numbers");
    if (layout == 2) tap(h, "symbols");
}

// Brings up the key that shows c: its layout, and shift for a capital; its name, or "".
std::string findKey(Harness& h, const Keyboard& kb, char16_t c) {
    std::string name = c == u'\n' ? "return" : "Key " + toUtf8(std::u16string(1, c));
    if (shows(h, name)) return name;
    const int layout = layoutOf(kb, c);
    if (layout < 0) return "";
    showLayout(h, layout);
    // Shift turns the letters between lower case and capitals.
    for (int i = 0; i < 2 && !shows(h, name); ++i) tap(h, "shift");
    return shows(h, name) ? name : "";
}

// An accented letter: its base key held until the column of accents opens, the finger slid up
// onto the accent and let go.
bool typeAccent(Harness& h, Keyboard& kb, char16_t c) {
    for (const auto& [base, accents] : kb.accents) {
        const size_t j = accents.find(c);
        if (j == std::u16string::npos || j == 0) continue;
        const std::string key = findKey(h, kb, base[0]);
        const Element* e = key.empty() ? nullptr : h.engine().findElement(key);
        if (!e) continue;
        h.pointerDown(Harness::screenPoint(*e, e->rect().center()));
        for (int i = 0; i < HOLD_FRAMES && kb.accentButtons.size() <= j; ++i) {
            h.clock().advance(1000 / 60);
            h.runFrames(1);
        }
        if (kb.accentButtons.size() <= j || !kb.accentButtons[j]) return false;
        const Element* accent = kb.accentButtons[j]->element();
        h.pointerMove(Harness::screenPoint(*accent, accent->rect().center()));
        h.runFrames(2);
        h.pointerUp();
        h.runFrames(2);
        return true;
    }
    return false;
}

bool typeOne(Harness& h, Keyboard& kb, char16_t c) {
    const std::string name = findKey(h, kb, c);
    return name.empty() ? typeAccent(h, kb, c) : tap(h, name);
}

} // namespace

int RunHeadlessKeyboard(const HeadlessKeyboardOptions& options, CliIo& io,
                        const std::filesystem::path& assets) {
    Harness::Options ho;
    ho.assets = assets;
    ho.seed = static_cast<uint64_t>(options.seed);
    Harness h(ho);
    Log::setSink([](std::string_view) {});
    InstallLayerHooks();
    RegisterScenes(h.engine().scenes());
    SceneStack::SwitchToScene(KEYBOARD_SCENE);
    h.runFrames(OPENING_FRAMES);

    Keyboard* kb = Keyboard::singleton.get();
    TextEntryBox* box = TextEntryBox::activeBox.get();
    if (!kb || !box || !box->label()) {
        io.err("marrowby: the Keyboard page came up without its keyboard\n");
        return 1;
    }
    int status = 0;
    for (char16_t c : toUtf16(options.type)) {
        if (!typeOne(h, *kb, c)) {
            io.err("marrowby: no key of the keyboard types '" + toUtf8(std::u16string(1, c)) +
                   "'\n");
            status = 1;
            break;
        }
    }
    h.runFrames(options.frames);
    const std::u16string& text = box->label()->text;
    io.out("Keyboard: \"" + toUtf8(text.substr(0, static_cast<size_t>(UserTextLength(text)))) +
           "\"\n");
    return status;
}

} // namespace marrowby
