#include "ui/Pictures.h"

#include <memory>
#include <string>

namespace marrowby {

namespace {
// Not a resettable run-wide value: the backend installs it once for the life of the process,
// before any engine (and any test harness) exists.
Pictures::Source& source() {
    static Pictures::Source s;
    return s;
}
} // namespace

void Pictures::SetSource(Source s) {
    source() = std::move(s);
}

SpritePtr Pictures::Get(std::string_view name) {
    if (const Source& s = source())
        if (SpritePtr sprite = s(name)) return sprite;
    auto placeholder = std::make_shared<Sprite>();
    placeholder->name = std::string(name);
    return placeholder;
}

} // namespace marrowby
