// The table scene: the board and the seats from their builders, then the controller and the
// controls it switches, on the 640 x 960 reference canvas. Taps reach the topmost catcher, so
// the canvas is ordered bottom to top: the tap-to-start area, the overlay that blocks it while
// a hand plays, the board's and seats' labels and controls, the controller's buttons, and the
// end-of-visit leave area over everything.
#include "app/Scenes.h"
#include "components/SetDragThreshold.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/CanvasScaler.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "shell/AndroidBackButton.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "table/BoardBuilder.h"
#include "table/GameBoard.h"
#include "table/GameComponent.h"
#include "table/HandNames.h"
#include "table/MatchStatus.h"
#include "table/Opponent.h"
#include "table/Player.h"
#include "table/PlayerStack.h"
#include "table/QuickBets.h"
#include "table/SeatBuilder.h"
#include "table/Sounds.h"
#include "table/TableHistory.h"
#include "table/TableKeys.h"
#include "table/TableVisit.h"
#include "table/TurnCues.h"
#include "ui/Pictures.h"

#include <string>

namespace marrowby {

namespace {

// Reference-canvas places (pixels from the centre) of the controller's controls, fitted
// around the hero's seat.
constexpr Vec2 CHECK_INDICATOR{262, -342};
constexpr Vec2 CHECK_SIZE{48, 48};
constexpr Vec2 NEW_HAND_BUTTON{167, -342};
constexpr Vec2 NEW_HAND_SIZE{180, 58};
constexpr Vec2 FAST_FORWARD_BUTTON{272, -250};
constexpr Vec2 ROUND_BUTTON_SIZE{60, 60};
constexpr Vec2 LEAVE_BUTTON{-276, 436};
// The words of the tap-to-start area and of the end of a visit stand below the result
// message, between the board's cards and the hero's, where no card lies.
constexpr float TAP_TO_START_TEXT_Y = -205;
constexpr Vec2 LEAVE_TEXT{0, -205};
constexpr Vec2 LEAVE_TEXT_SIZE{560, 80};
constexpr float LEAVE_FONT = 28;
// The part of the table below the free space at the top, and the status panel above it.
constexpr Vec2 MAIN_PANEL{0, -30};
constexpr Vec2 MAIN_PANEL_SIZE{640, 900};
constexpr Vec2 STATUS{200, 450};
constexpr Vec2 STATUS_SIZE{110, 36};
constexpr const char* RULES_CAPTION = "Rules";
constexpr float LABEL_FONT = 26;
constexpr float BIG_FONT = 34;

// The hero's stack label moves lower on screens taller than 2 : 3 (PlayerStack), in reference
// units from the canvas centre: it gets a centred place of its own to move in.
void heroStackPlace(Element* canvas, const SeatBuilder::Parts& seats) {
    Label* stackText = seats.player ? seats.player->stackText.get() : nullptr;
    if (!stackText) return;
    Element* label = stackText->element();
    Element* place = AddFill(canvas, "PlayerStackPlace");
    place->setSiblingIndex(label->siblingIndex());
    label->setParent(place);
    label->addComponent<PlayerStack>();
}

// The status panel in the free space above the table (MatchStatus): the way to the rules. The
// main panel is the part of the table the seats and their labels take, up to the top seat's
// name, so on screens of the reference shape the panel still finds room at the top right.
void statusPanel(Element* canvas, const BoardBuilder::Parts& board) {
    Element* main = Element::create("MainPanel", canvas);
    main->setSizeDelta(MAIN_PANEL_SIZE);
    main->setAnchoredPosition(MAIN_PANEL);
    Element* status = AddPicture(canvas, "MatchStatus", "dialog_button", STATUS, STATUS_SIZE);
    AddCentredLabel(AddFill(status, "Text"), RULES_CAPTION, LABEL_FONT * 0.8f);
    status->addComponent<MatchStatus>([&](MatchStatus& m) { m.mainRT = main; });
    const Ref<GameBoard> gameBoard(board.gameBoard);
    Util::AddEventTriggerListener(status, PointerEventKind::Click, [gameBoard] {
        if (GameBoard* b = gameBoard.get()) b->ShowRules();
    });
}

void onTap(Element* e, const Ref<GameComponent>& table, void (GameComponent::*action)()) {
    Util::AddEventTriggerListener(e, PointerEventKind::Click, [table, action] {
        if (GameComponent* t = table.get()) (t->*action)();
    });
}

} // namespace

void BuildGameBoardScene() {
    // The canvas holds the whole 640 x 960 reference like the table in the world camera: it
    // matches the width on screens narrower than that shape and the height on wider ones, so the
    // seats' labels stay on their seats from a tall phone to a tablet, and on a window resized
    // in the middle of a hand.
    Element* canvas = Element::create("TableCanvas");
    canvas->addComponent<CanvasScaler>(
        [](CanvasScaler& c) { c.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand; });
    canvas->addComponent<SetDragThreshold>();
    Element::create("Sounds")->addComponent<Sounds>();
    // The top left holds the leave button.
    AddFpsPanel({1, 1});

    // Bottom of the canvas: taps anywhere start a hand, unless the overlay above takes them.
    Element* tapToStart = AddFill(canvas, "TapToStart");
    // The label is the catcher, so it covers the whole screen; its rectangle reaches below the
    // screen by twice the drop, which puts the centred words that far below the middle.
    tapToStart->setSizeDelta({0, -2 * TAP_TO_START_TEXT_Y});
    tapToStart->setAnchoredPosition({0, TAP_TO_START_TEXT_Y});
    AddCentredLabel(tapToStart, "Tap to start", BIG_FONT, true);
    Element* overlay = AddFill(canvas, "CanvasOverlay");
    overlay->addComponent<Image>([](Image& i) { i.color = Color{0, 0, 0, 0}; });

    const BoardBuilder::Parts board = BoardBuilder::buildBoard(nullptr, canvas);
    const SeatBuilder::Parts seats = SeatBuilder::buildSeats(board, canvas);
    HandNames::Build(canvas, board.cardAnimator);

    Element* actionButton =
        AddCaptionedPicture(canvas, "ActionButton", "button_action", SeatBuilder::ACTION_BUTTON,
                            SeatBuilder::BUTTON_SIZE, "OK", LABEL_FONT);
    Element* check = AddPicture(canvas, "Check", "check", CHECK_INDICATOR, CHECK_SIZE);
    Element* newHand =
        AddPicture(canvas, "NewHandButton", "button_new_hand", NEW_HAND_BUTTON, NEW_HAND_SIZE);
    Element* fastForward = AddPicture(canvas, "FastForwardButton", "button_fast_forward",
                                      FAST_FORWARD_BUTTON, ROUND_BUTTON_SIZE);
    Element* leave =
        AddPicture(canvas, "LeaveButton", "button_leave_table", LEAVE_BUTTON, ROUND_BUTTON_SIZE);
    heroStackPlace(canvas, seats);
    statusPanel(canvas, board);
    // The end of the visit: the whole screen is the leave button.
    Element* leaveTable = AddFill(canvas, "LeaveTableButton");
    leaveTable->addComponent<Image>([](Image& i) { i.color = Color{0, 0, 0, 0.35f}; });
    Element* leaveTextElement = Element::create("LeaveTableText", leaveTable);
    leaveTextElement->setSizeDelta(LEAVE_TEXT_SIZE);
    leaveTextElement->setAnchoredPosition(LEAVE_TEXT);
    Label* leaveText = AddCentredLabel(leaveTextElement, "", LEAVE_FONT, false);
    // Below the seats' controls: their buttons stay reachable while a hand blocks the table.
    overlay->setAsFirstSibling();
    tapToStart->setAsFirstSibling();

    Element* controller = Element::create("Game");
    GameComponent* table = controller->addComponent<GameComponent>([&](GameComponent& g) {
        g.check = check;
        g.actionButton = actionButton;
        g.canvasOverlay = overlay;
        g.newHandButton = newHand;
        g.fastFowardButton = fastForward;
        g.tapToStart = tapToStart;
        g.leaveTableButton = leaveTable;
        g.leaveTableText = leaveText;
        g.player = seats.player;
        for (size_t v = 0; v < seats.opponents.size(); ++v) {
            g.opponents[v] = seats.opponents[v];
            g.opponentNames[v] = seats.opponentNames[v];
        }
        g.gameBoard = board.gameBoard;
    });
    if (seats.player) {
        seats.player->check = check;
        seats.player->actionButton = actionButton;
        seats.player->fastForwardButton = fastForward;
    }

    // Whose turn it is lies under every label, just above the taps' catchers; the quick sizes
    // and the keyboard's help go over the controls.
    TurnCues::Build(canvas, table)->element()->setSiblingIndex(tapToStart->siblingIndex() + 2);
    QuickBets::Build(canvas, seats.raiseButton);
    TableKeys::Build(canvas, table, seats.raiseButton);

    const Ref<GameComponent> ref(table);
    controller->addComponent<TableHistory>([&](TableHistory& h) { h.table = ref; });
    onTap(actionButton, ref, &GameComponent::TakeAction);
    onTap(newHand, ref, &GameComponent::NewHand);
    onTap(tapToStart, ref, &GameComponent::NewHand);
    onTap(fastForward, ref, &GameComponent::FastForwardPressed);
    onTap(leave, ref, &GameComponent::LeaveTable);
    onTap(leaveTable, ref, &GameComponent::LeaveTable);
    canvas->addComponent<AndroidBackButton>([ref](AndroidBackButton& b) {
        b.hasBackEvent = true;
        b.backEvent.push_back([ref] {
            if (GameComponent* t = ref.get()) t->LeaveTable();
        });
    });
}

} // namespace marrowby
