#include "ui/IrisPanel.h"

#include "foundation/Util.h"
#include "platform/core/CanvasScaler.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "ui/Iris.h"
#include "ui/IrisMetaUI.h"
#include "ui/Pictures.h"

#include <algorithm>
#include <string>

namespace marrowby {

namespace {

constexpr Color INK{0.16f, 0.18f, 0.22f};
constexpr Color LIGHT_INK = Color::white();
constexpr Color DIMMER{0, 0, 0, 0.55f};

// An interface element hung from the given anchors of its parent.
Element* node(const char* name, Element* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
              Vec2 position, Vec2 size) {
    Element* e = Element::create(name, parent);
    e->setAnchors(anchorMin, anchorMax);
    e->setPivot(pivot);
    e->setSizeDelta(size);
    e->setAnchoredPosition(position);
    return e;
}

// A child covering its parent's whole rectangle.
Element* fill(const char* name, Element* parent) {
    return node(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Image* picture(Element* e, const char* name) {
    return e->addComponent<Image>([&](Image& i) { i.sprite = Pictures::Get(name); });
}

// A picture for a box of any size: its corners keep their shape.
Image* slicedPicture(Element* e, const char* name) {
    Image* image = picture(e, name);
    image->type = ImageType::Sliced;
    return image;
}

// Labels never take taps: a press on a button's text belongs to the button.
Label* label(Element* e, float size, HAlign h, VAlign v, Color color) {
    return e->addComponent<Label>([&](Label& l) {
        l.fontSize = size;
        l.hAlign = h;
        l.vAlign = v;
        l.color = color;
        l.raycastTarget = false;
    });
}

// A text field of a prompt: the box, and the label that holds the edited text.
struct TextRow {
    Element* box;
    Label* text;
};

constexpr float FIELD_HEIGHT = 68;
constexpr Vec2 FIELD_INSET{32, 16};
constexpr float FIELD_FONT_SIZE = 28;

// A caption over a text field. The field's text stands in a viewport on a content element that
// grows with it (text entry scrolls it sideways once the text is longer than the field). The
// label is laid out left-aligned from the content's top-left corner, with its first line centred
// in the field: an edited label carries a long invisible suffix after the user's text, which a
// centred layout would centre as well, so the user's text is placed by its start instead.
TextRow textRow(Element* row, Ref<Label>& caption) {
    caption = label(node("Caption", row, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}), 24,
                    HAlign::Left, VAlign::Middle, INK);
    Element* box = node("Box", row, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, FIELD_HEIGHT});
    slicedPicture(box, "text_field");
    Element* view = node("View", box, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                         {-2 * FIELD_INSET.x, -2 * FIELD_INSET.y});
    const float lineHeight =
        Engine::current().textLayout().lineHeight(TextLayout::DEFAULT_FONT, FIELD_FONT_SIZE);
    const float viewHeight = FIELD_HEIGHT - 2 * FIELD_INSET.y;
    const float top = std::max(0.0f, (viewHeight - lineHeight) / 2);
    Element* content = node("Content", view, {0, 1}, {0, 1}, {0, 1}, {0, -top}, {0, 0});
    Element* text =
        node("Text", content, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {view->rect().width, lineHeight});
    Label* l = label(text, FIELD_FONT_SIZE, HAlign::Left, VAlign::Top, INK);
    l->wrap = false;
    // One line: it only ever scrolls sideways, and what runs past the field is cut off.
    view->addComponent<ScrollView>([content](ScrollView& v) {
        v.content = content;
        v.vertical = false;
    });
    return {box, l};
}

// Bottom rows stretch across the body between side margins.
Element* row(const char* name, Element* parent, float bottom) {
    return node(name, parent, {0, 0}, {1, 0}, {0.5f, 0}, {0, bottom}, {-80, IrisPanel::ROW_HEIGHT});
}

} // namespace

Iris* IrisPanel::Ensure() {
    if (Iris* live = Iris::singleton.get()) {
        if (Element* root = live->metaUI.get())
            if (auto* front = root->findComponent<IrisMetaUI>()) front->BringToFront();
        return live;
    }
    return Build();
}

Iris* IrisPanel::Build() {
    Element* metaUI = Element::create("MetaUI");
    const float match = IrisMetaUI::ReferenceMatch(Engine::current().screen());
    metaUI->addComponent<CanvasScaler>([match](CanvasScaler& c) { c.matchWidthOrHeight = match; });
    metaUI->addComponent<IrisMetaUI>();

    Element* dialog = fill("Dialog", metaUI);
    // The dimmer over the whole screen takes every tap, so nothing under the panel reacts.
    dialog->addComponent<Image>([](Image& i) { i.color = DIMMER; });
    auto* alpha = dialog->addComponent<GroupAlpha>();

    Element* body = node("Body", dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                         {BODY_WIDTH, static_cast<float>(Iris::ComputedHeight(1, 1))});
    slicedPicture(body, "dialog_panel");

    Label* titleLabel = label(node("Title", body, {0, 1}, {1, 1}, {0.5f, 1}, {0, -18}, {-120, 44}),
                              30, HAlign::Center, VAlign::Middle, INK);
    Label* messageLabel =
        label(node("Message", body, {0, 1}, {1, 1}, {0.5f, 1}, {0, -66}, {-80, 400}), 26,
              HAlign::Center, VAlign::Top, INK);

    Element* singleField = row("SingleField", body, ROW_BOTTOM);
    Ref<Label> singleCaption;
    const TextRow single = textRow(singleField, singleCaption);
    Label* singleText = single.text;

    Element* loginFields = fill("LoginFields", body);
    Ref<Label> caption1, caption2;
    const TextRow login1 = textRow(row("Row1", loginFields, ROW_BOTTOM), caption1);
    const TextRow login2 = textRow(row("Row2", loginFields, ROW_BOTTOM + ROW_HEIGHT + 2), caption2);
    Label* loginText1 = login1.text;
    Label* loginText2 = login2.text;

    // Text entry makes the fields editable boxes; without it they stay plain labels.
    Ref<Component> singleBox, loginBox;
    if (const auto& attach = Iris::textHooks.attachTextBox) {
        singleBox = attach(single.box, single.text);
        attach(login1.box, login1.text);
        // The login prompt starts on its upper row, the one read first.
        loginBox = attach(login2.box, login2.text);
    }

    std::vector<Ref<Element>> buttonElements;
    for (int i = 0; i < Iris::MAX_BUTTONS; ++i) {
        std::string name = "Button" + std::to_string(i);
        Element* b = node(name.c_str(), body, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                          {0, BUTTON_LOWEST_Y + BUTTON_SPACING * static_cast<float>(i)},
                          {BUTTON_WIDTH, BUTTON_HEIGHT});
        picture(b, "dialog_button");
        label(fill("Label", b), 30, HAlign::Center, VAlign::Middle, LIGHT_INK)->text = u"OK";
        b->setActive(false);
        buttonElements.emplace_back(b);
    }

    Element* closebox = node("CloseBox", body, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-36, -36}, {52, 52});
    picture(closebox, "close_box");

    Element* statusAlert =
        node("StatusAlert", metaUI, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 92});
    picture(statusAlert, "status_banner");
    Label* statusMessage =
        label(node("Message", statusAlert, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -12}), 28,
              HAlign::Center, VAlign::Middle, LIGHT_INK);
    statusAlert->setActive(false);

    Element* typing = fill("Typing", metaUI);
    typing->setActive(false);

    singleField->setActive(false);
    loginFields->setActive(false);

    // The builder's fields are set before the component wakes, which then hides the panel.
    Iris* iris = dialog->addComponent<Iris>([&](Iris& d) {
        d.metaUI = metaUI;
        d.alphaGroup = alpha;
        d.title = titleLabel;
        d.message = messageLabel;
        d.singleInputLabel = singleCaption;
        d.loginLabel1 = caption1;
        d.loginLabel2 = caption2;
        d.singleText = singleText;
        d.loginText1 = loginText1;
        d.loginText2 = loginText2;
        d.singleField = singleField;
        d.loginFields = loginFields;
        d.body = body;
        d.typing = typing;
        d.closebox = closebox;
        d.statusAlert = statusAlert;
        d.statusAlertMessage = statusMessage;
        d.buttons = buttonElements;
        d.defaultSingleTextBox = singleBox;
        d.defaultLoginTextBox = loginBox;
    });
    if (!iris) return nullptr;
    // A scene builder wakes its elements only once the whole scene is built, yet what it builds
    // after the dialog (the keyboard in its typing layer) must find the dialog already.
    if (!Iris::singleton) Iris::singleton = iris;

    // Button i closes the dialog first and then runs its action, so an action may open a
    // follow-up dialog; the close box only closes.
    Ref<Iris> self = iris;
    for (int i = 0; i < Iris::MAX_BUTTONS; ++i)
        Util::AddEventTriggerListener(
            buttonElements[i].get(), PointerEventKind::Click,
            [self](int n) {
                if (Iris* d = self.get()) d->PressButton(n);
            },
            i);
    Util::AddEventTriggerListener(closebox, PointerEventKind::Click, [self] {
        if (Iris* d = self.get()) d->Hide(false);
    });
    return iris;
}

} // namespace marrowby
