// The replay of a kept hand on a small table over the History page: six seats with names and
// stacks, the dealer button, the board's cards, each seat's bet and the pot as chips with their
// amounts, the hands shown at the showdown and what each pot paid, one step of the hand at a
// time (HandReplay), with previous, next and close controls. Built from the game's own card
// and chip pictures.
//
// Build() makes the panel (inactive) under a page's body and puts this component on it; Show()
// opens it on a hand, Close() hides it again. The fields point into the panel's own tree.
#pragma once

#include "app/HandReplay.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <memory>

namespace marrowby {

class Element;
class Image;
class Label;

class ReplayTable : public Component {
public:
    struct Seat {
        Ref<Element> root;
        Ref<Image> plate;
        Ref<Label> name;
        Ref<Label> stack;
        std::array<Ref<Image>, 2> cards;
        Ref<Label> handName;
        Ref<Element> bet;
        Ref<Image> betChip;
        Ref<Label> betText;
        Ref<Element> dealer;
    };

    std::array<Seat, ReplayStep::SEATS> seats;
    std::array<Ref<Image>, 5> board;
    Ref<Element> pot;
    Ref<Image> potChip;
    Ref<Label> potText;
    Ref<Label> caption;
    Ref<Label> counter;
    Ref<Element> previousButton, nextButton, closeButton;

    // Makes the panel under body (a page's 640 x 960 body), hidden, and returns its component.
    static ReplayTable* Build(Element* body);

    // Opens the panel on the first step of hand.
    void Show(const HandRecord& hand);
    void Next();
    void Previous();
    void Close();

    bool showing() const;
    // The step shown, and how many the hand has (0 when none is open).
    int index() const { return index_; }
    int stepCount() const { return replay_ ? replay_->size() : 0; }
    const HandReplay* replay() const { return replay_.get(); }

    // The face of the chip that stands for an amount: the largest of the game's denominations
    // not above it ("chip25b" for 40).
    static std::string ChipPicture(int amount);

private:
    void Refresh();

    std::unique_ptr<HandReplay> replay_;
    int index_ = 0;
};

} // namespace marrowby
