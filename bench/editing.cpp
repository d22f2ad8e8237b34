// The keyboard's per-frame editing step on a 2,000-character text in a multi-line box: typing
// one character in the middle (the insertion, the caret moved and scrolled into view), and a
// frame with nothing typed. "Step" times the editing step alone; "Frame" a whole frame of the
// scene, with the caret's and the growing content's own steps. Each typed character is taken
// out again between iterations, and the kept label layouts are forgotten, so every iteration
// lays the text out afresh as a real keystroke does.
//
//   bench_editing
#include "foundation/EndHack.h"
#include "platform/core/Element.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "text/Cursor.h"
#include "text/Droplet.h"
#include "text/Keyboard.h"
#include "text/LabelLayout.h"
#include "text/ResizeToText.h"
#include "text/TextEntryBox.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace marrowby;

namespace {

Element* rectElement(Element* parent, const char* name, Rect r, Vec2 pivot = {0, 0}) {
    Element* e = Element::create(name, parent);
    e->setAnchors({0, 0}, {0, 0});
    e->setPivot(pivot);
    e->setSizeDelta(r.size());
    e->setAnchoredPosition(r.min());
    return e;
}

// 40 lines of 49 characters and a newline: 2,000 characters.
std::u16string twoThousandCharacters() {
    std::u16string line = u"The quick brown fox jumps over the lazy dog again";
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += line + u"\n";
    return text;
}

struct Scene {
    Harness h;
    Keyboard* keyboard = nullptr;
    Cursor* caret = nullptr;
    Label* label = nullptr;
    int middle = 1000;

    Scene() {
        Element* canvas = Element::create("canvas");
        canvas->setAnchors({0, 0}, {1, 1});
        canvas->setSizeDelta({0, 0});
        Element* kb = rectElement(canvas, "Keyboard", {0, 0, 640, 240});
        Element* caretElement = rectElement(canvas, "Caret", {0, 0, 3, 30});
        caretElement->addComponent<Image>();
        Element* handle = rectElement(canvas, "Droplet", {0, 0, 30, 30});
        handle->addComponent<Image>();
        Element* boxElement = rectElement(canvas, "Box", {20, 240, 600, 600});
        auto* box = boxElement->addComponent<TextEntryBox>();
        Element* view = rectElement(boxElement, "View", {0, 0, 600, 600});
        Element* content = rectElement(view, "Content", {0, 600, 0, 0}, {0, 1});
        Element* text = rectElement(content, "Text", {0, 0, 600, 40}, {0, 1});
        text->setAnchors({0, 1}, {0, 1});
        label = text->addComponent<Label>([](Label& l) {
            l.fontSize = 28;
            l.wrap = false;
        });
        content->addComponent<ResizeToText>([this](ResizeToText& r) { r.text = label; });
        view->addComponent<ScrollView>([content](ScrollView& v) { v.content = content; });
        keyboard = kb->addComponent<Keyboard>([](Keyboard& k) { k.keyHeight = 60; });
        auto* droplet =
            handle->addComponent<Droplet>([this](Droplet& d) { d.keyboard = keyboard; });
        caret = caretElement->addComponent<Cursor>([&](Cursor& c) {
            c.keyboard = keyboard;
            c.droplet = droplet;
        });
        keyboard->cursor = caret;
        h.runFrames(1);
        box->GainFocus();
        label->text = twoThousandCharacters() + END_HACK_TEXT;
        caret->lastCharIndex = middle;
        caret->MoveToLastCharIndex(true);
        h.runFrames(3);
    }

    // Takes the typed character out again and forgets the kept layouts.
    void reset() {
        label->text.erase(static_cast<size_t>(middle), 1);
        caret->lastCharIndex = middle;
        LabelLayout::Clear();
    }
};

void StepTypingOneCharacter(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        s.keyboard->AddStringFromMobileKeyboard(u"x");
        s.keyboard->processPendingInput();
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StepTypingOneCharacter)->Unit(benchmark::kMicrosecond);

void StepWithNothingTyped(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.keyboard->processPendingInput();
}
BENCHMARK(StepWithNothingTyped)->Unit(benchmark::kMicrosecond);

void FrameTypingOneCharacter(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        s.keyboard->AddStringFromMobileKeyboard(u"x");
        s.h.runFrames(1);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FrameTypingOneCharacter)->Unit(benchmark::kMicrosecond);

void FrameWithNothingTyped(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.h.runFrames(1);
}
BENCHMARK(FrameWithNothingTyped)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
