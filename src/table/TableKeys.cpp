/*
 * Lets the hero play from a hardware keyboard through the same calls the on-screen controls use.
 * Each frame the typed characters become commands, and Press carries them out on the player, the
 * raise control or the table. No raise is stored here: the staged amount is worked back from
 * Player::amountToPush, so keys continue from whatever was staged last. Build creates the layer
 * and its wiring, and start then decides once whether keys and help work at all.
 */
#include "table/TableKeys.h"

#include "engine/Game.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Device.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Visuals.h"
#include "table/GameComponent.h"
#include "table/Player.h"
#include "table/QuickBets.h"
#include "table/RaiseButton.h"
#include "ui/Iris.h"
#include "ui/Pictures.h"

#include <algorithm>
#include <string>

namespace marrowby {

namespace {

constexpr char16_t ARROW_UP = 0xF700, ARROW_DOWN = 0xF701, ARROW_LEFT = 0xF702,
                   ARROW_RIGHT = 0xF703;

// Reference-canvas places: the "?" control beside the leave button at the top left, the help
// panel in the middle of the table.
constexpr Vec2 HELP_BUTTON{-206, 436};
constexpr Vec2 HELP_BUTTON_SIZE{48, 48};
constexpr Vec2 PANEL_SIZE{470, 329};
constexpr float TITLE_Y = 122, FIRST_LINE_Y = 72, LINE_PITCH = 33;
// The keys stand right-aligned left of KEY_X, what they do left-aligned right of TEXT_X.
constexpr float KEY_X = -75, TEXT_X = -55;
constexpr float FONT = 21, TITLE_FONT = 26;
constexpr Color INK{0.12f, 0.13f, 0.2f, 1};

Label* text(const std::string& name, Element* parent, Vec2 at, Vec2 size, float font,
            std::string_view words, HAlign align, Color color = Color::white()) {
    Element* e = Element::create(name, parent);
    e->setSizeDelta(size);
    e->setAnchoredPosition(at);
    return e->addComponent<Label>([&](Label& l) {
        l.text = toUtf16(words);
        l.fontSize = font;
        l.hAlign = align;
        l.vAlign = VAlign::Middle;
        l.wrap = false;
        l.color = color;
        l.raycastTarget = false;
    });
}

} // namespace

TableKeys::Command TableKeys::CommandFor(char16_t key) {
    switch (key) {
    case u'f':
    case u'F': return Command::Fold;
    case u'c':
    case u'C': return Command::CheckCall;
    case u'r':
    case u'R': return Command::Raise;
    case u'a':
    case u'A': return Command::AllIn;
    case ARROW_UP:
    case ARROW_RIGHT: return Command::More;
    case ARROW_DOWN:
    case ARROW_LEFT: return Command::Less;
    case u'\n':
    case u'\r': return Command::Confirm;
    case u'?':
    case u'h':
    case u'H': return Command::Help;
    default: return Command::None;
    }
}

// Moves by one big blind and keeps within the range, with 0 (check or call) lying below lo. With a
// big blind of 20 and a range of 40 to 210, stepping up from 0 gives 40, then 60, and from 200
// gives 210; stepping down from 210 gives 190, and from 40 gives 0. The step is at least 1, so a
// big blind of 0 still moves.
int TableKeys::Stepped(const Game& g, int staged, int direction) {
    const RaiseButton::Range r = RaiseButton::RaiseRange(g);
    if (r.hi <= 0) return 0;
    const int step = std::max(Game::bigBlind, 1);
    if (direction > 0) return staged <= 0 ? r.lo : std::min(std::max(staged + step, r.lo), r.hi);
    if (staged <= r.lo) return 0;
    return std::clamp(staged - step, r.lo, r.hi);
}

// amountToPush includes the call, so what the hero owes is taken off. With a call level of 100, 40
// already invested and 160 staged, the raise is 160 - 60 = 100; a push of 30 against the same 60
// counts as no raise.
int TableKeys::StagedRaise(const Game& g) {
    const int owed = g.callLevel - g.investmentInStage[0];
    return std::max(Player::amountToPush - std::max(owed, 0), 0);
}

// Besides the game waiting for the hero, the action button must be visible and no alert showing,
// so keys do not act while the table is not offering the choice.
bool TableKeys::heroTurn() const {
    const Game* g = Game::singleton;
    const GameComponent* t = table.get();
    return g && t && g->heroTurnPending() && !g->folded[0] && t->actionButton &&
           t->actionButton->activeInHierarchy() && !Iris::alertVisible;
}

void TableKeys::Press(Command command) {
    if (!active_ || command == Command::None) return;
    // Help is handled before the turn check, so it also opens and closes between the hero's turns.
    if (command == Command::Help) {
        ToggleHelp();
        return;
    }
    if (!heroTurn()) return;
    // heroTurn has already found the table non-null, so it can be dereferenced here.
    GameComponent& t = *table;
    const Game& g = t.game();
    RaiseButton* control = raiseButton.get();
    switch (command) {
    case Command::Fold:
        if (t.player) t.player->FoldHand();
        break;
    // The zero raise must be staged before TakeAction, or a raise staged earlier would be played
    // in place of the call.
    case Command::CheckCall:
        // Raising may be off (a stack that only covers the call): the call is staged already.
        if (control) control->SetRaise(0);
        t.TakeAction();
        break;
    case Command::Raise:
        // Only stages the minimum when no raise is staged, so pressing the key again does not undo
        // a larger amount.
        if (control && StagedRaise(g) == 0) control->SetRaise(RaiseButton::RaiseRange(g).lo);
        break;
    case Command::AllIn:
        if (control) control->SetRaise(QuickBets::OfferFor(g, QuickBets::ALL_IN).raise);
        break;
    case Command::More:
    case Command::Less:
        if (control)
            control->SetRaise(Stepped(g, StagedRaise(g), command == Command::More ? 1 : -1));
        break;
    case Command::Confirm: t.TakeAction(); break;
    default: break;
    }
}

bool TableKeys::helpShowing() const {
    return help && help->activeSelf();
}

void TableKeys::ToggleHelp() {
    if (!active_ || !help) return;
    help->setActive(!help->activeSelf());
}

TableKeys* TableKeys::Build(Element* canvas, GameComponent* table, RaiseButton* raiseButton) {
    Element* layer = Element::create("TableKeys", canvas);
    layer->setSizeDelta({0, 0});
    layer->setAnchoredPosition({0, 0});

    Element* button = Element::create("KeysHelpButton", layer);
    button->setSizeDelta(HELP_BUTTON_SIZE);
    button->setAnchoredPosition(HELP_BUTTON);
    button->addComponent<Image>([](Image& i) { i.sprite = Pictures::Get("button_keys_help"); });
    button->setActive(false);

    Element* panel = Element::create("KeysHelp", layer);
    panel->setSizeDelta(PANEL_SIZE);
    panel->setAnchoredPosition({0, 0});
    panel->addComponent<Image>([](Image& i) { i.sprite = Pictures::Get("dialog_panel"); });
    text("Title", panel, {0, TITLE_Y}, {PANEL_SIZE.x - 40, 40}, TITLE_FONT, HELP_TITLE,
         HAlign::Center, INK);
    float y = FIRST_LINE_Y;
    // Boxes are placed by their centres: the key box is centred at -155 and 160 wide, ending at
    // KEY_X = -75, and the text box is centred at 85 and 280 wide, starting at TEXT_X = -55. Rows
    // go down from 72 to 39, 6 and so on.
    for (const auto& [key, what] : SHORTCUTS) {
        text(std::string("Key ") + key, panel, {KEY_X - 80, y}, {160, 30}, FONT, key, HAlign::Right,
             INK);
        text(std::string("Does ") + key, panel, {TEXT_X + 140, y}, {280, 30}, FONT, what,
             HAlign::Left, INK);
        y -= LINE_PITCH;
    }
    panel->setActive(false);

    TableKeys* keys = layer->addComponent<TableKeys>([&](TableKeys& k) {
        k.table = table;
        k.raiseButton = raiseButton;
        k.help = panel;
        k.helpButton = button;
    });
    // Both listeners hold a Ref, so a click after the component is destroyed does nothing.
    const Ref<TableKeys> ref(keys);
    auto toggle = [ref] {
        if (TableKeys* k = ref.get()) k->ToggleHelp();
    };
    Util::AddEventTriggerListener(button, PointerEventKind::Click, toggle);
    // A tap on the open help closes it.
    Util::AddEventTriggerListener(panel, PointerEventKind::Click, toggle);
    return keys;
}

void TableKeys::start() {
    // Decided once, so a keyboard attached later has no effect on this component.
    active_ = Engine::current().device().hasHardwareKeyboard() && QuickBets::Enabled();
    if (helpButton) helpButton->setActive(active_);
}

void TableKeys::update() {
    if (!active_) return;
    const std::string& typed = Engine::current().input().typedText();
    if (typed.empty()) return;
    // Characters typed in one frame run in order, and Press checks the turn again for each: "r"
    // followed by Enter stages the minimum raise and then confirms it.
    for (char16_t key : toUtf16(typed)) Press(CommandFor(key));
}

} // namespace marrowby
