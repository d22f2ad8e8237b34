// The emoji panel that the keyboard's emoji key swaps in for the keys: a row of category
// buttons along its bottom (recently used first, then one per catalogue category), a sideways
// scrolling grid of emoji above them (EmojiScrollerContent on a CustomScroller), and a skin-tone
// menu that rises above the people button while the finger is held on it.
//
// Ownership: the component sits on the panel's element, which EmojiKeyboardBuilder makes beside
// the keyboard's element (same parent, size and place, drawn over it); the buttons it creates are
// children of the panel. The catalogue is read from the resource "emoji_catalog" on the first
// frame; the recently used emoji ("recent_emoji5", at most 100) are read on first use and saved
// after every tap. The tone and the recent list are run-wide and start over with a fresh engine.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class Element;
class EmojiScrollerContent;
class Image;
class Keyboard;
class SlidableDown;

class EmojiKeyboard : public Component {
public:
    // ==== scene fields (set by the builder) ======================================
    // Icons of the category buttons; their number is the number of buttons.
    std::vector<SpritePtr> emojiCatImages;
    // Icons of the tone choices, tone 0 (an entry's own emoji) first.
    std::vector<SpritePtr> skinToneImages;
    // Backdrop of the tone menu and the marker over the touched tone.
    Ref<Element> skinToneBackground;
    Ref<Element> skinToneSelection;
    // The keyboard typed into.
    Ref<Keyboard> keyboard;
    // The panel's slide-down control, held still while the tone menu is open.
    Ref<SlidableDown> slidableDown;

    // Size of one emoji in layout units.
    static float emojiSize;

    // ==== working state ===========================================================
    std::vector<Ref<Image>> emojiCatImageButtons;
    std::vector<Ref<Image>> toneImageButtons;
    Ref<EmojiScrollerContent> emojiScrollerContent;
    // The catalogue: category number -> its entries (keys joined by single spaces), and names.
    std::map<int, std::vector<std::string>> emojis;
    std::map<int, std::string> catNames;

    // ==== run-wide state (back to these values for every fresh engine) ============
    // The chosen skin tone; -1 for none.
    static int selectedTone;
    // The recently used emoji, most recent first, as glyph values in hex ("e876").
    static std::vector<std::string> recentEmojiCache;
    static bool recentEmojiLoaded;

    static constexpr int MAX_RECENT = 100;
    static constexpr const char* RECENT_LIST = "recent_emoji5";
    static constexpr const char* TONE_PREF = "SELECTED_TONE";

    // ==== operations ==============================================================
    // Shows category button c: 0 the recently used emoji, c >= 1 catalogue category c - 1.
    void CatClicked(int categoryNum);
    // Pointer down and up on the people button (button 2).
    void ShowToneMenu();
    void HideToneMenu();
    // Pointer enter and exit on tone button n.
    void ToneEntered(int n);
    void ToneExited(int n);
    // Hides the panel and gives the keyboard back.
    void CloseEmojiKeyboard();
    // The entries of a catalogue category (empty for one the catalogue lacks).
    const std::vector<std::string>& EmojisForCat(int categoryNum) const;

    // Puts a tapped emoji ("\u" + its glyph value in hex) at the front of the recent list.
    static void RememberClickedEmoji(std::string_view emoji);
    static const std::vector<std::string>& RecentEmojis();

    // Reads catalogue bytes into emojis and catNames; reading stops at the first record that
    // is cut short, keeping what came before. False when it stopped that way.
    bool ReadCatalog(std::vector<uint8_t> bytes);

protected:
    void start() override;

private:
    bool slideWasDisabled_ = true;

    void buildCategoryButtons();
    void buildToneMenu();
    void placeOnPanel(Element* e, float x, float y, float w, float h) const;
};

} // namespace marrowby
