// Util's element operations: alpha and colour on whichever visual an element carries,
// pointer handlers, and pictures loaded from the data folder.
#include "foundation/FileUtil0.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/EventTrigger.h"
#include "platform/core/Log.h"
#include "platform/core/Visuals.h"

#include <exception>

namespace marrowby {

namespace {

// Shared end of the four AddEventTriggerListener overloads: it reuses the element's trigger or
// adds one, so repeated calls collect their entries on a single trigger. With a null element the
// callback is dropped.
void addEntry(Element* element, PointerEventKind kind, EventTrigger::Callback callback) {
    if (!element) return;
    auto* trigger = element->findComponent<EventTrigger>();
    if (!trigger) trigger = element->addComponent<EventTrigger>();
    // Null when the trigger was destroyed while waking; nothing is left to attach to.
    if (trigger) trigger->add(kind, std::move(callback));
}

} // namespace

// The chain stops at the first kind found, so its order matters: an element with both an Image and
// a GroupAlpha has the image's alpha changed and the group left alone.
void Util::SetAlpha(Element* element, float alpha) {
    if (!element) return;
    if (auto* s = element->findComponent<WorldSprite>()) {
        s->color.a = alpha;
    } else if (auto* i = element->findComponent<Image>()) {
        i->color.a = alpha;
    } else if (auto* l = element->findComponent<Label>()) {
        l->color.a = alpha;
    } else if (auto* r = element->findComponent<RawImage>()) {
        r->color.a = alpha;
        // A raw image usually stands inside a faded panel: the panel's alpha follows too.
        if (auto* g = element->findComponent<GroupAlpha>()) g->setAlpha(alpha);
    } else if (auto* g = element->findComponent<GroupAlpha>()) {
        g->setAlpha(alpha);
    }
}

void Util::SetAlpha(Label* label, float alpha) {
    if (label) label->color.a = alpha;
}

// Raw images and group alphas are written by SetAlpha but not read here: after SetAlpha(e, 0.5f)
// on an element with just a GroupAlpha, this still returns 0.
float Util::GetAlpha(const Element* element) {
    if (!element) return 0;
    if (auto* s = element->findComponent<WorldSprite>()) return s->color.a;
    if (auto* i = element->findComponent<Image>()) return i->color.a;
    if (auto* l = element->findComponent<Label>()) return l->color.a;
    return 0;
}

// Replaces all four channels, so a caller that wants to keep a fade must put the current alpha
// into color. Unlike SetAlpha, the raw image case leaves a group alpha beside it unchanged.
void Util::SetColor(Element* element, Color color) {
    if (!element) return;
    if (auto* s = element->findComponent<WorldSprite>()) {
        s->color = color;
    } else if (auto* i = element->findComponent<Image>()) {
        i->color = color;
    } else if (auto* l = element->findComponent<Label>()) {
        l->color = color;
    } else if (auto* r = element->findComponent<RawImage>()) {
        r->color = color;
    }
}

void Util::AddEventTriggerListener(Element* element, PointerEventKind kind,
                                   CustomActionVoid action) {
    // The closure owns the action, which therefore outlives this call. Calling an empty
    // std::function throws std::bad_function_call, hence the test when the event arrives.
    addEntry(element, kind, [action = std::move(action)](const PointerEvent&) {
        if (action) action();
    });
}

void Util::AddEventTriggerListener(Element* element, PointerEventKind kind, CustomActionInt action,
                                   int argument) {
    // argument is captured by value: the handler gets the number given at attachment, even if the
    // caller's variable changes later.
    addEntry(element, kind, [action = std::move(action), argument](const PointerEvent&) {
        if (action) action(argument);
    });
}

void Util::AddEventTriggerListener(Element* element, PointerEventKind kind, CustomActionBool action,
                                   bool argument) {
    addEntry(element, kind, [action = std::move(action), argument](const PointerEvent&) {
        if (action) action(argument);
    });
}

void Util::AddEventTriggerListener(Element* element, PointerEventKind kind,
                                   CustomActionString action, std::string argument) {
    // The closure owns the string and the handler receives a reference to it, so a handler that
    // needs the text after returning must copy it.
    addEntry(element, kind,
             [action = std::move(action), argument = std::move(argument)](const PointerEvent&) {
                 if (action) action(argument);
             });
}

// The checks run from cheap to costly, and a failure in one of them returns null before the
// caller's texture is written.
SpritePtr Util::LoadSpriteFromFile(const std::string& file, const TexturePtr& texture) {
    const Engine& engine = Engine::current();
    const std::string path = engine.dataFolder().string() + "/" + file;
    Log::line("LOADING SPRITE FROM FILE: " + path);
    if (!texture) {
        Log::line("LoadSpriteFromFile: no texture to load " + path + " into");
        return nullptr;
    }
    std::optional<std::vector<uint8_t>> bytes;
    // Reading can fail in two ways: an exception, turned into a log line and null here, or an
    // empty optional, tested below.
    try {
        bytes = FileUtil0::ReadFileBytes(path);
    } catch (const std::exception& e) {
        Log::line("LoadSpriteFromFile: cannot read " + path + ": " + e.what());
        return nullptr;
    }
    if (!bytes) {
        Log::line("LoadSpriteFromFile: no file " + path);
        return nullptr;
    }
    const Engine::ImageDecoder& decode = engine.imageDecoder();
    if (!decode) {
        Log::line("LoadSpriteFromFile: no image decoder installed; " + path + " not shown");
        return nullptr;
    }
    // Decoded aside, so a picture that fails half-way leaves the texture untouched.
    Texture decoded;
    std::string error;
    // A decoder that reports success but gives a width or height of zero or less is refused too;
    // error may then be empty, so it joins the log line only when it has text.
    if (!decode(*bytes, decoded, error) || decoded.width <= 0 || decoded.height <= 0) {
        Log::line("LoadSpriteFromFile: " + path + " does not decode" +
                  (error.empty() ? std::string() : ": " + error));
        return nullptr;
    }
    // The caller's Texture object is filled in place, so whatever already points to it sees the
    // new picture.
    texture->width = decoded.width;
    texture->height = decoded.height;
    texture->rgba = std::move(decoded.rgba);

    auto sprite = std::make_shared<Sprite>();
    sprite->name = file;
    sprite->texture = texture;
    // A 256 x 128 picture gives Rect(0, 0, 256, 128), which at 100 pixels per unit is 2.56 by 1.28
    // units.
    sprite->rect =
        Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    sprite->pivot = {0, 0};
    sprite->pixelsPerUnit = 100;
    return sprite;
}

} // namespace marrowby
