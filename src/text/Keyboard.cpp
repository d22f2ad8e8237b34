/*
 * Builds the on-screen keys from one layout string per row, decides which key a touch means and
 * passes its text on to text entry. start() claims the singleton, sets the height and builds the
 * first layout; DisplayStandardKeyboard fills the two key lists that PointerDown later hands to
 * KeyChoice. Holding a key that has accents opens a column of variants, and entering one replaces
 * the letter the press typed. Two pieces of state link a press to its release: lastBestKey, which
 * opens the emoji panel, and accentsShown, which limits a press to one pop-up.
 */
#include "text/Keyboard.h"

#include "anim/CustomAnimation.h"
#include "anim/CustomAnimator.h"
#include "components/SlidableDown.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "text/CharNode.h"
#include "text/Cursor.h"
#include "text/Droplet.h"
#include "text/EmojiKeyboard.h"
#include "text/Emojify.h"
#include "text/KeyChoice.h"
#include "text/KeyGeometry.h"
#include "text/TextEntryBox.h"
#include "ui/Pictures.h"
#include "ui/RectUtil.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace marrowby {

Ref<Keyboard> Keyboard::singleton;
Ref<Element> Keyboard::returnKey;
Ref<Image> Keyboard::returnKeyImage;
bool Keyboard::wordDeleted = false;
float Keyboard::highlightRelativeScale = 1;
Ref<Element> Keyboard::staticSpecialKeyTemplate;

namespace {

// Registers one function that puts the six statics above back to their initial values. A static
// added to the class needs its reset here too.
const bool staticsRegistered = Statics::add([] {
    Keyboard::singleton.reset();
    Keyboard::returnKey.reset();
    Keyboard::returnKeyImage.reset();
    Keyboard::wordDeleted = false;
    Keyboard::highlightRelativeScale = 1;
    Keyboard::staticSpecialKeyTemplate.reset();
});

// How long the press highlight takes to fade out, and how bright it starts.
constexpr float HIGHLIGHT_SECONDS = 0.25f;
constexpr float HIGHLIGHT_ALPHA = 0.5f;
constexpr float SPACEBAR_ALPHA = 0.35f;

// An icon key: the symbol in the layout's rows, the escape the emoji conversion turns it into,
// the key's name and its picture.
struct IconKeyKind {
    std::u16string_view symbol;
    std::u16string_view escape;
    const char* name;
    const char* sprite;
};

// An escape is six literal characters, a backslash, a u and four hex digits, not the character it
// encodes. No symbol or escape is the beginning of another, so the order of the entries does not
// affect the match.
constexpr IconKeyKind ICON_KEYS[] = {
    {u"\u2B06", u"\\ue988", "shift", "key_shift_off"},
    {u"\u2B05", u"\\ue987", "delete", "key_delete"},
    {u"\U0001F522", u"\\ue7f6", "numbers", "key_numbers"},
    {u"\U0001F521", u"\\ue7f5", "letters", "key_letters"},
    {u"\U0001F523", u"\\ue7f7", "symbols", "key_symbols"},
    {u"\U0001F642", u"\\ue876", "emoji", "key_emoji2"},
    {u"\u21A9", u"\\ue98c", "return", "key_return"},
};

// The icon key at the start of text, and how many UTF-16 units it takes there. The escape is
// what the rows hold after the emoji conversion; the bare symbol is accepted too, so that the
// keyboard keeps its shift, delete, return and layout keys when the emoji map could not be
// read and the conversion left the rows as they were.
const IconKeyKind* iconKeyAt(std::u16string_view text, size_t& length) {
    // length is written only on a match and counts UTF-16 units: 6 for an escape, 1 for U+2B06, 2
    // for U+1F522. The caller moves forward by it, so a count of characters would split a
    // surrogate pair.
    for (const IconKeyKind& k : ICON_KEYS) {
        if (text.starts_with(k.escape)) {
            length = k.escape.size();
            return &k;
        }
        if (text.starts_with(k.symbol)) {
            length = k.symbol.size();
            return &k;
        }
    }
    return nullptr;
}

// The accent strings; the first character of each is the key that carries it.
constexpr std::u16string_view ACCENT_STRINGS[] = {
    u"a\u00E1\u00E2\u00E4\u00E0\u00E3",
    u"A\u00C1\u00C2\u00C4\u00C0\u00C3",
    u"e\u00E9\u00EA\u00EB\u00E8",
    u"E\u00C9\u00CA\u00CB\u00C8",
    u"i\u00ED\u00EE\u00EF\u00EC",
    u"I\u00CD\u00CE\u00CF\u00CC",
    u"o\u00F3\u00F4\u00F6\u00F2\u00F5",
    u"O\u00D3\u00D4\u00D6\u00D2\u00D5",
    u"u\u00FA\u00FB\u00FC\u00F9",
    u"U\u00DA\u00DB\u00DC\u00D9",
    u"y\u00FD",
    u"Y\u00DD",
    u"n\u00F1",
    u"N\u00D1",
    u"c\u00E7",
    u"C\u00C7",
};

// One-to-one case mapping of the characters the layouts hold (ASCII and Latin-1); anything
// else is left as it is.
char16_t upperChar(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    // Latin-1 small letters lie 32 above their capitals: 0xE9 (é) becomes 0xC9 (É). 0xF7 is the
    // division sign and has no capital. 0xDF (ß) and 0xFF (ÿ) fall outside the range and stay as
    // they are.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    return c;
}

char16_t lowerChar(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // 0xD7 is the multiplication sign; shifting it would turn it into the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

std::u16string upper(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) c = upperChar(c);
    return out;
}

// One unit in gives one unit out, so a caret index into the original text still fits the lowered
// copy that PointerDown gives to the prediction.
std::u16string lower(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) c = lowerChar(c);
    return out;
}

// Stream output drops trailing zeros, so 240 logs as "240" where std::to_string would give
// "240.000000".
std::string format(float v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

std::string format(Vec2 p) {
    return "(" + format(p.x) + ", " + format(p.y) + ")";
}

Vec2 xy(Vec3 p) {
    return {p.x, p.y};
}

// The picture of an icon key; a picture the art does not have leaves the key without its icon
// (the sprite carries the name only), which is logged.
SpritePtr keyPicture(const char* name) {
    SpritePtr sprite = Pictures::Get(name);
    // The log line is held back when there is no engine or it has no sprites, since then every
    // picture would be reported.
    const Engine* engine = Engine::find();
    if (!sprite->texture && engine && engine->sprites())
        Log::line(std::string("KEYBOARD: NO PICTURE ") + name);
    return sprite;
}

// The image that is the first child of a special-key element, or none.
Image* firstChildImage(Element* key) {
    Element* child = key ? key->child(0) : nullptr;
    return child ? child->findComponent<Image>() : nullptr;
}

// Puts e at centre, relative to its parent's bottom-centre point.
void placeAtBottomCentre(Element* e, Vec2 centre) {
    e->setAnchors({0.5f, 0}, {0.5f, 0});
    e->setPivot({0.5f, 0.5f});
    e->setAnchoredPosition(centre);
}

// Copies the rectangle settings an accent button and the selection marker take from their key.
void copyKeyRect(Element* to, const Element* key) {
    // Position and scale are not copied; the callers set the local position themselves afterwards.
    to->setAnchors(key->anchorMin(), key->anchorMax());
    to->setPivot(key->pivot());
    to->setSizeDelta(key->sizeDelta());
}

} // namespace

// The three strings of a row are the letters, numbers and symbols layouts, indexed 0, 1 and 2 by
// DisplayStandardKeyboard. The first row holds 10 keys and the others 9, where a symbol is one key
// even if it takes two UTF-16 units. The five spaces in the last row are keys of their own, and
// the middle one has index 4, where the space bar is placed.
Keyboard::Keyboard()
    : keys1{u"qwertyuiop", u"1234567890", u"#=&+|$%[]~"},
      keys2{u"asdfghjkl", u"><\\/()-_^", u"{}\u00B4`\u00BB\u00AB\u00B7\u00F8\u00B0"},
      keys3{u"\u2B06zxcvbnm\u2B05", u",'\":;*?!\u2B05",
            u"\u00A3\u00A5\u00A2\u00BF\u00A1\u00DF\u00A9\u00AE\u2B05"},
      keys4{u"\U0001F642\U0001F522     .\u21A9", u"\U0001F521\U0001F523     @\u21A9",
            u"\U0001F521\u00AF\u00AC\u00A7\u00E6\u00B6\u00A8\u00B3\u21A9"} {
    (void)staticsRegistered;
}

// Settings, references and layouts are copied. The built keys, the accent table, the prediction
// tree and the press state are not, because they belong to the original's own children and input;
// start() builds what a copy needs.
Keyboard::Keyboard(const Keyboard& other)
    : Component(other), keyHeight(other.keyHeight), textEntryBox(other.textEntryBox),
      keyTemplate(other.keyTemplate), keySpecialTemplate(other.keySpecialTemplate),
      deleteWordButton(other.deleteWordButton), undoDeleteButton(other.undoDeleteButton),
      emojiKeyboard(other.emojiKeyboard), cursor(other.cursor),
      accentsBackground(other.accentsBackground), accentsSelection(other.accentsSelection),
      numRows(other.numRows), keys1(other.keys1), keys2(other.keys2), keys3(other.keys3),
      keys4(other.keys4) {}

Keyboard::~Keyboard() = default;

// ---- lifecycle -------------------------------------------------------------------------------

void Keyboard::start() {
    // A second keyboard switches itself off before it builds anything, so the first one keeps the
    // singleton and the static return key.
    if (singleton && singleton != this) {
        element()->setActive(false);
        return;
    }
    singleton = this;

    if (TextEntryBox* box = textEntryBox.get())
        textToEdit = box->element()->findComponentInChildren<Label>(true);

    rootCharNode = std::make_shared<CharNode>();
    rootCharNode->readExpectationsFromFile("char_nodes_exp");
    Log::line(std::string("PREDICTED: ") + rootCharNode->predictNextChar(u"spiri"));

    Element* self = element();
    // The height must be set before DisplayStandardKeyboard runs, since that reads the element's
    // rectangle to place the keys. A keyHeight of 60 with 4 rows gives 240.
    const float height = static_cast<float>(keyHeight * numRows);
    RectUtil::SetHeight(self, height);
    Log::line("KEYBOARD HEIGHT: " + format(height));

    // The editing buttons stand on the keyboard's top edge.
    for (const Ref<Element>& button : {deleteWordButton, undoDeleteButton})
        if (Element* b = button.get()) RectUtil::SetOffsetMinY(b, height);

    // A highlight is three quarters of a row high: with rows of 60 the scale is 60 / 90 × 0.75 =
    // 0.5, which shows the 90-unit template at 45. This scale and the template are static because
    // CreateKeyHighlight reads both from there.
    highlightRelativeScale =
        height / static_cast<float>(numRows) / KeyGeometry::TEMPLATE_SIZE * 0.75f;
    staticSpecialKeyTemplate = keySpecialTemplate;

    // A panel beside the keyboard takes its place; one inside it is laid out to fill it.
    if (Element* emoji = emojiPanel(); emoji && emoji->parent() == self->parent()) {
        // Copying the local position is right only because both elements have the same parent.
        emoji->setSizeDelta(self->sizeDelta());
        emoji->setLocalPosition(self->localPosition());
    }

    accents.clear();
    // The stored string keeps the base letter at index 0, so the lowest button of the pop-up is
    // the plain letter, lying over the key itself.
    for (std::u16string_view s : ACCENT_STRINGS) accents[std::u16string(s.substr(0, 1))] = s;

    DisplayStandardKeyboard(0);
    if (Cursor* c = cursor.get())
        if (Droplet* d = c->droplet.get()) d->SetShown(false);
}

void Keyboard::update() {
    processPendingInput();
}

Element* Keyboard::emojiPanel() const {
    return emojiKeyboard ? emojiKeyboard->element() : nullptr;
}

void Keyboard::onDestroy() {
    // A duplicate that gave up in start() must not clear the singleton of the keyboard in use.
    if (singleton == this) singleton.reset();
}

// These references are redirected to the matching cloned elements. textEntryBox, emojiKeyboard and
// cursor are not handed to the map, so a copy goes on using the same ones as its original.
void Keyboard::remapRefs(const CloneMap& map) {
    map.remap(keyTemplate);
    map.remap(keySpecialTemplate);
    map.remap(deleteWordButton);
    map.remap(undoDeleteButton);
    map.remap(accentsBackground);
    map.remap(accentsSelection);
}

// ---- layouts ---------------------------------------------------------------------------------

void Keyboard::DisplayStandardKeyboard(int keyboardNum) {
    // A number outside 0 to 2 would index past the layout arrays. The check comes before anything
    // is destroyed, so the current keys stay.
    if (keyboardNum < 0 || keyboardNum > 2) {
        Log::line("KEYBOARD: NO LAYOUT " + std::to_string(keyboardNum));
        return;
    }
    Element* self = element();
    const Rect r = self->rect();
    const KeyGeometry geometry(r.width, r.height, numRows);
    const float h = geometry.rowHeight();

    // The map and both lists refer to the old keys, so they are emptied before the new ones are
    // added. The space bar is in neither list and outlives a change of layout.
    buttonsForKey.clear();
    for (const Ref<Label>& key : textBasedKeys)
        if (Label* l = key.get()) l->element()->destroy();
    for (const Ref<Element>& key : spriteBasedKeys)
        if (Element* e = key.get()) e->destroy();
    textBasedKeys.clear();
    spriteBasedKeys.clear();

    Element* special = keySpecialTemplate.get();
    Element* textTemplate = keyTemplate ? keyTemplate->element() : nullptr;
    if (!special || !textTemplate) {
        Log::line("KEYBOARD: NO KEY TEMPLATES");
        return;
    }

    const std::array<const std::array<std::u16string, 3>*, 4> rows = {&keys1, &keys2, &keys3,
                                                                      &keys4};
    // Fewer than four rows leave out the lower ones, and a larger numRows only makes the rows
    // lower, since there are four to show.
    for (int row = 0; row < numRows && row < 4; ++row) {
        const std::u16string& source = (*rows[row])[keyboardNum];
        // The top row has no icon keys in any layout, so it goes without the emoji conversion.
        const std::u16string text = row == 0 ? source : Emojify::emojify(source);
        const int n = row == 0 ? 10 : 9;
        const float w = geometry.keyWidth(n);
        const bool spaceRow = row == 3;
        // pos counts UTF-16 units while i counts keys, and the two drift apart. In the letters
        // layout the converted shift key takes six units, so "z" is key 1 but starts at unit 6.
        size_t pos = 0;
        for (int i = 0; i < n && pos < text.size(); ++i) {
            const std::u16string_view rest = std::u16string_view(text).substr(pos);
            size_t used = 0;
            if (const IconKeyKind* icon = iconKeyAt(rest, used)) {
                Element* key = Element::instantiate(*special, self);
                key->setName(icon->name);
                key->setActive(true);
                Image* image = firstChildImage(key);
                if (image) image->sprite = keyPicture(icon->sprite);
                if (icon->name == std::string_view("shift")) shiftButtonImage = image;
                // The previous return key was destroyed above, so the statics must be pointed at
                // the new one. Each of the three layouts ends in a return key.
                if (icon->name == std::string_view("return")) {
                    returnKey = key;
                    returnKeyImage = image;
                }
                placeAtBottomCentre(key, geometry.iconKeyCentre(row, i, n));
                key->setLocalScale(geometry.iconKeyScale(n));
                if (image) image->element()->setLocalScale(geometry.iconImageScale(n));
                spriteBasedKeys.emplace_back(key);
                pos += used;
                continue;
            }

            // The bar is made once, when the middle key of the last row is first reached, and
            // afterwards only shown or hidden. It is just a backdrop: the code goes on to make a
            // text key for the space itself. In layout 2 these places hold ordinary characters, so
            // the bar is hidden.
            if (spaceRow && i == 4) {
                if (!spacebar) {
                    Element* bar = Element::instantiate(*special, self);
                    bar->setName("spacebar");
                    bar->setActive(true);
                    if (Image* image = firstChildImage(bar)) image->element()->setActive(false);
                    placeAtBottomCentre(bar, geometry.spaceBarCentre(row, n));
                    Util::SetAlpha(bar, SPACEBAR_ALPHA);
                    bar->setLocalScale(geometry.spaceBarScale(n));
                    // Behind the keys: it is drawn first among the keyboard's children.
                    bar->setAsFirstSibling();
                    spacebar = bar;
                }
                spacebar->setActive(keyboardNum != 2);
            }

            Element* keyElement = Element::instantiate(*textTemplate, self);
            keyElement->setActive(true);
            Label* label = keyElement->findComponent<Label>();
            placeAtBottomCentre(keyElement, geometry.textKeyCentre(row, i, n));
            keyElement->setSizeDelta({w, h});
            keyElement->setLocalScale({1, 1, 1});
            // Holding is off by default and is turned on below for keys that have accents, so
            // other keys do not ask for a pop-up.
            PointerHeldNonGUI* hold = keyElement->findComponent<PointerHeldNonGUI>();
            if (hold) hold->disabled = true;

            std::u16string shown;
            // An escape that is not an icon key is six units long and becomes one key showing the
            // decoded character.
            if (rest.starts_with(u"\\u") && rest.size() >= 6) {
                shown = StringUtils::DecodeUTF8(rest.substr(0, 6));
                pos += 6;
            } else {
                // A character beyond the basic plane stays whole.
                const size_t units =
                    rest.size() >= 2 && isHighSurrogate(rest[0]) && isLowSurrogate(rest[1]) ? 2 : 1;
                shown = std::u16string(rest.substr(0, units));
                pos += units;
                if (accents.contains(shown)) {
                    if (hold) {
                        hold->disabled = false;
                        hold->id = toUtf8(shown);
                    }
                    // The map is keyed by the text at layout time. ShiftAction changes the label
                    // later but not this entry or the hold id, so PointerHeld must look the key up
                    // by its unshifted letter.
                    buttonsForKey[shown] = label;
                }
            }
            // Named by what it shows, so a key can be found by name ("Key e").
            keyElement->setName("Key " + toUtf8(shown));
            if (label) {
                label->text = shown;
                label->fontSize = geometry.fontSize();
                textBasedKeys.emplace_back(label);
            }
        }
    }

    // The new keys were added after the pop-up's parts, which have to move to the end again to be
    // drawn over them.
    if (Element* e = accentsBackground.get()) e->setAsLastSibling();
    if (Element* e = accentsSelection.get()) e->setAsLastSibling();
}

// ---- key presses -----------------------------------------------------------------------------

void Keyboard::PointerDown() {
    // A press counts only while a box is active and the keyboard still has its textEntryBox, which
    // the dialog's releaseFocus hook clears.
    TextEntryBox* box = TextEntryBox::activeBox.get();
    if (!box || !textEntryBox) return;

    const Input& input = Engine::current().input();
    Vec2 p = input.pointerPosition();
    // With several fingers down the last touch in the list is used, so a second key can be typed
    // before the first finger lifts.
    if (input.touchCount() >= 2) p = input.touchPosition(input.touchCount() - 1);

    std::vector<KeyChoice::IconKey> icons;
    icons.reserve(spriteBasedKeys.size());
    // position() is used here, not localPosition(), because the touch point is not relative to the
    // keyboard. List order matters as well: KeyChoice takes the first of equal keys.
    for (const Ref<Element>& key : spriteBasedKeys)
        if (Element* e = key.get()) icons.push_back({toUtf16(e->name()), xy(e->position())});

    std::vector<KeyChoice::TextKey> texts;
    texts.reserve(textBasedKeys.size());
    for (const Ref<Label>& key : textBasedKeys) {
        Label* l = key.get();
        if (!l || l->text.empty()) continue;
        texts.push_back({l->text[0], xy(l->element()->position())});
    }

    // The braces set every expectation to zero. Without a prediction tree KeyChoice then weighs
    // all characters alike, and the nearest text key wins among them.
    CharNode::Expectations expectations{};
    if (rootCharNode) {
        std::u16string before;
        int caretIndex = 0;
        // Case is folded first, so "Spiri" and "spiri" lead to the same prediction.
        if (Label* edited = textToEdit.get()) before = lower(edited->text);
        if (Cursor* c = cursor.get()) caretIndex = c->lastCharIndex;
        expectations = rootCharNode->nextCharExpectations(before, caretIndex);
    }

    const KeyChoice::Choice choice = KeyChoice::choose(p, icons, texts, expectations);
    const std::string name = toUtf8(choice.name);

    if (!(name == "return" && box->isSingleLine))
        CreateKeyHighlight(element(), {choice.position.x, choice.position.y, 0});
    Log::line("MOUSE LOC: " + format(p) + " " + format(choice.position));

    // This branch returns before lastBestKey is set, so after a text key it still names the last
    // icon key pressed.
    if (!choice.iconKey) {
        AddStringFromMobileKeyboard(choice.name);
        return;
    }

    if (name == "shift") {
        ShiftAction();
    } else if (name == "return") {
        AddStringFromMobileKeyboard(u"\n");
    } else if (name == "delete") {
        AddStringFromMobileKeyboard(u"\b");
        // The press itself deletes once; the flag then stays set until PointerUp.
        deleteButtonDown = true;
    } else if (name == "letters") {
        DisplayStandardKeyboard(0);
    } else if (name == "numbers") {
        DisplayStandardKeyboard(1);
    } else if (name == "symbols") {
        DisplayStandardKeyboard(2);
    }
    // "emoji" opens the emoji panel on release.
    lastBestKey = name;
}

void Keyboard::PointerUp() {
    accentsShown = false;
    deleteButtonDown = false;
    // The count goes back to 30 on release, so what one press used up does not carry over to the
    // next.
    deleteFrameDelay = 30;
    if (lastBestKey == "emoji") {
        if (Element* emoji = emojiPanel()) emoji->setActive(true);
        // The keyboard is made transparent, not inactive, so its element stays active behind the
        // emoji panel.
        Util::SetAlpha(element(), 0);
        // Text keys leave lastBestKey alone, so without this the release of the next letter would
        // open the emoji panel again.
        lastBestKey.clear();
    }
}

void Keyboard::ShiftAction() {
    Log::line("SHIFT ACTION");
    capsOn = !capsOn;
    if (Image* image = shiftButtonImage.get())
        image->sprite = keyPicture(capsOn ? "key_shift_on" : "key_shift_off");
    for (const Ref<Label>& key : textBasedKeys)
        if (Label* l = key.get()) {
            // PointerDown types whatever the label shows, so changing the labels is what makes the
            // keys produce capitals. Characters without a case pass through unchanged.
            l->text = capsOn ? upper(l->text) : lower(l->text);
            l->element()->setName("Key " + toUtf8(l->text));
        }
}

void Keyboard::CreateKeyHighlight(Element* parent, Vec3 position) {
    Element* source = staticSpecialKeyTemplate.get();
    // The static template is set in start(); until then there is nothing to copy and no highlight
    // appears.
    if (!source) return;
    Element* highlight = Element::instantiate(*source, parent);
    highlight->setName("highlight");
    highlight->setActive(true);
    // Hiding the icon child leaves the plain backdrop as the highlight.
    if (Image* image = firstChildImage(highlight)) image->element()->setActive(false);
    highlight->setPosition(position);
    Util::SetAlpha(highlight, HIGHLIGHT_ALPHA);
    highlight->setLocalScale({highlightRelativeScale, highlightRelativeScale, 1});

    auto* animator = highlight->addComponent<CustomAnimator>();
    if (!animator) return;
    auto fade = std::make_shared<CustomAnimation>(highlight, HIGHLIGHT_SECONDS);
    // The highlight is kept in no list, so the animation has to remove it: it fades to 0 within a
    // quarter of a second and then destroys the element.
    fade->alpha2 = 0;
    fade->destroyWhenDone = true;
    animator->AddAnimation(fade);
}

void Keyboard::SetSlideableDown(bool value) {
    if (auto* slide = element()->findComponent<SlidableDown>()) slide->disabled = !value;
    // The emoji keyboard's own reference comes first; if it is not set, the component is looked
    // for on the panel element.
    SlidableDown* emojiSlide = emojiKeyboard ? emojiKeyboard->slidableDown.get() : nullptr;
    if (Element* emoji = emojiPanel(); emoji && !emojiSlide)
        emojiSlide = emoji->findComponent<SlidableDown>();
    if (emojiSlide) emojiSlide->disabled = !value;
}

// ---- the accent pop-up -----------------------------------------------------------------------

void Keyboard::PointerHeld(const std::string& key) {
    // A finger dragging the keyboard down also rests on a key, and that must not open the accents.
    if (auto* slide = element()->findComponent<SlidableDown>(); slide && slide->dragged) return;
    Log::line(accentsShown ? "True" : "False");
    // The flag stays set until PointerUp, so further calls during the same hold do not rebuild the
    // pop-up.
    if (accentsShown) return;

    const std::u16string base = toUtf16(key);
    // With caps on, holding "e" looks up "E" and offers "EÉÊËÈ", while the key itself is still
    // found under "e", as it was entered at layout time.
    const std::u16string lookup = capsOn ? upper(base) : base;
    auto found = accents.find(lookup);
    auto keyFound = buttonsForKey.find(base);
    // These checks come before any state changes, so a hold that cannot open a pop-up leaves
    // accentsShown false.
    if (found == accents.end() || keyFound == buttonsForKey.end() || !keyFound->second) return;
    Label* keyLabel = keyFound->second.get();
    Element* keyElement = keyLabel->element();
    Element* buttonTemplate = keyTemplate ? keyTemplate->element() : nullptr;
    if (!buttonTemplate) return;

    accentsShown = true;
    accentsString = found->second;
    Log::line("KEY HELD DOWN: " + key + " " + toUtf8(accentsString));
    // The PointerReleased call that follows removes old buttons and hides the backdrop and the
    // marker, but leaves this state alone, so it can be set first.
    triggeringKey = keyLabel;

    // A pop-up left open by a press that never sent its release goes first.
    PointerReleased(key);

    const Vec3 keyPos = keyElement->localPosition();
    const float keyH = keyElement->sizeDelta().y;
    // The listeners hold a Ref and test it when they fire, because the keyboard may be gone by
    // then.
    Ref<Keyboard> self = this;
    for (size_t j = 0; j < accentsString.size(); ++j) {
        Element* b = Element::instantiate(*buttonTemplate, element());
        b->setName("accent" + std::to_string(j));
        b->setActive(true);
        copyKeyRect(b, keyElement);
        // Variant j sits j key heights above the key. With keys 60 high, the five buttons of
        // "eéêëè" stand at 0, 60, 120, 180 and 240.
        b->setLocalPosition({keyPos.x, keyPos.y + static_cast<float>(j) * keyH, keyPos.z});
        // Otherwise a finger resting on a variant could count as holding a key again.
        if (auto* hold = b->findComponent<PointerHeldNonGUI>()) hold->disabled = true;
        Label* l = b->findComponent<Label>();
        if (l) {
            l->text = accentsString.substr(j, 1);
            l->fontSize = keyLabel->fontSize;
        }
        const std::string accent = toUtf8(accentsString.substr(j, 1));
        Util::AddEventTriggerListener(
            b, PointerEventKind::Enter,
            [self](const std::string& a) {
                if (Keyboard* k = self.get()) k->AccentEntered(toUtf16(a));
            },
            accent);
        Util::AddEventTriggerListener(b, PointerEventKind::Exit, [self] {
            if (Keyboard* k = self.get()) k->AccentExited();
        });
        accentButtons.emplace_back(l);
    }

    if (Element* bg = accentsBackground.get()) {
        const float len = static_cast<float>(accentsString.size());
        bg->setAnchors(keyElement->anchorMin(), keyElement->anchorMax());
        bg->setPivot({0.5f, 0.5f});
        // The backdrop covers the variants above the key but not the key itself. For five
        // characters and a key height of 60 it is 240 high and centred 150 above the key, so it
        // reaches from 30, the key's top edge, to 270, the top of the last variant.
        bg->setSizeDelta({keyElement->sizeDelta().x, keyH * (len - 1)});
        bg->setLocalPosition({keyPos.x, keyPos.y + keyH * len / 2, keyPos.z});
        bg->setActive(true);
        // The backdrop goes under the buttons, the marker over them.
        bg->setAsLastSibling();
        for (const Ref<Label>& b : accentButtons)
            if (Label* l = b.get()) l->element()->setAsLastSibling();
    }
    if (Element* sel = accentsSelection.get()) sel->setAsLastSibling();
}

void Keyboard::AccentEntered(const std::u16string& accent) {
    // Once the pop-up has closed, a late enter event must not change the text.
    if (accentButtons.empty()) return;
    Log::line("ACCENT PRESSED: " + toUtf8(accent));
    // The press has already typed the base letter, and each variant entered types one more, so the
    // last character is deleted first. Sliding from "e" over "é" to "ê" leaves just "ê".
    DeleteAction(false);
    AddStringFromMobileKeyboard(accent);

    // The index in the string is also the button's place in the column: "ê" in "eéêëè" gives 2, so
    // the marker goes two key heights up. An accent that is not found puts the marker on the key.
    size_t j = accentsString.find(accent);
    if (j == std::u16string::npos) j = 0;
    Element* sel = accentsSelection.get();
    Label* key = triggeringKey.get();
    // The text has been changed by now; without a marker or a key only the marking is left out.
    if (!sel || !key) return;
    Element* keyElement = key->element();
    copyKeyRect(sel, keyElement);
    const Vec3 keyPos = keyElement->localPosition();
    sel->setLocalPosition(
        {keyPos.x, keyPos.y + static_cast<float>(j) * keyElement->sizeDelta().y, keyPos.z});
    sel->setActive(true);
    sel->setAsLastSibling();
    // The letters stay readable over the marker.
    for (const Ref<Label>& b : accentButtons)
        if (Label* l = b.get()) l->element()->setAsLastSibling();
}

void Keyboard::AccentExited() {
    const Vec2 p = Engine::current().input().pointerPosition();
    // The column is the backdrop over the variants together with the key itself: sliding from
    // a variant back onto the key keeps the pop-up open, so the base letter comes back.
    const bool onBackdrop = RectUtil::ContainsWorldPoint(accentsBackground.get(), p);
    const bool onKey = triggeringKey && RectUtil::ContainsWorldPoint(triggeringKey->element(), p);
    // Closing the pop-up here leaves accentsShown set, so the same press cannot open it again;
    // that takes a PointerUp first.
    if (!onBackdrop && !onKey) PointerReleased("");
}

void Keyboard::PointerReleased(const std::string& key) {
    (void)key;
    // The button list tells whether a pop-up is open, so repeated calls do nothing.
    if (accentButtons.empty()) return;
    for (const Ref<Label>& b : accentButtons)
        if (Label* l = b.get()) l->element()->destroy();
    // An empty list is also what makes AccentEntered ignore further events.
    accentButtons.clear();
    if (Element* e = accentsBackground.get()) e->setActive(false);
    if (Element* e = accentsSelection.get()) e->setActive(false);
}

} // namespace marrowby
