// Shared static operations: the two clocks, the device id, once-per-device markers,
// shipped resources and the screen-shape tests. They reach the platform through
// Engine::current() (clock, preferences, resources, screen, device); the clocks may
// be read from any thread, everything else belongs to the main thread.
//
// Sections: clocks · device and markers · resources · screen · element visuals.
#pragma once

#include "foundation/Message.h"
#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Sprite.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class Element;
class Label;

class Util {
public:
    // ==== clocks ==================================================================
    //
    // The seconds clock is a signed 32-bit count that wraps: it is the whole local
    // seconds since 0001-01-01, cut to 32 bits, minus SECONDS_CLOCK_OFFSET. Values
    // are stored in preferences; compare two of them only through SecondsBetween.

    // The seconds clock's origin, 1953-09-02 05:49:25, in seconds since 0001-01-01.
    static constexpr int64_t SECONDS_CLOCK_ORIGIN = 61620241765;
    // The same origin reduced to 32 bits, as the clock subtracts it.
    static constexpr uint32_t SECONDS_CLOCK_OFFSET = 1490699621;

    // The seconds clock now.
    static int32_t NowInSeconds();
    // The seconds clock at a local time (milliseconds since 0001-01-01).
    static int32_t SecondsClockAt(int64_t localMillis);
    // later - earlier as a 32-bit wrapping difference: exact for spans under ~68 years,
    // also across the clock's wrap.
    static int32_t SecondsBetween(int32_t earlier, int32_t later);
    // Local milliseconds since 0001-01-01, for intervals within one run.
    static int64_t now();
    // Milliseconds of the date since the seconds clock's origin (no 32-bit reduction).
    static int64_t DateInMS(const LocalDate& date);
    // Time-left text: "hh:mm:ss", or "dd:hh:mm:ss" beyond a day either way; parts
    // have at least two digits and a negative part keeps its sign ("00:00:-05").
    static std::string TimestampFromSeconds(int32_t s);

    // ==== device and markers ======================================================

    // The device id under "deviceID"; a missing one, or one of 3 characters or fewer,
    // is replaced by the platform's identifier, stored and saved.
    static std::string ReturnDeviceID();
    // A new random 128-bit identifier, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in
    // lower-case hexadecimal (a version-4 UUID).
    static std::string ReturnUniqueID();
    // True exactly once per device and name: the first call stores 1 under name and
    // saves; any stored int other than -1 (even 0) means already seen.
    static bool VariableSeenFirstTime(std::string_view name);

    // ==== resources ===============================================================

    // The bytes of the shipped resource, or none.
    static std::optional<std::vector<uint8_t>> LoadResourceBytes(std::string_view name);
    // A Message over the resource's bytes, past its leading 4-byte int; none when the
    // resource is missing or too short to hold that int.
    static std::optional<Message> LoadResourceMessage(std::string_view name);

    // ==== screen ==================================================================

    // Screen width / height above 0.65 (tablet-like proportions).
    static bool UsingWideDeviceLikeTablet();
    // Screen width / height above 0.5.
    static bool UsingNotTooTallPhone();
    // Always false: tablet layouts are chosen by UsingWideDeviceLikeTablet.
    static bool UsingTablet() { return false; }
    // The screen's diagonal in inches from its pixels and dpi; 0 when the dpi is unknown.
    static float DeviceDiagonalSizeInInches();

    // ==== element visuals and pointer handlers ====================================
    //
    // An element's visual is the first of these kinds it carries: a world sprite, an
    // interface image, a label, a raw image, a group alpha. Null elements are ignored
    // (GetAlpha gives 0), so callers may pass what a Ref reads without testing it.

    // Handlers attached with AddEventTriggerListener.
    using CustomActionVoid = std::function<void()>;
    using CustomActionInt = std::function<void(int)>;
    using CustomActionBool = std::function<void(bool)>;
    using CustomActionString = std::function<void(const std::string&)>;

    // The alpha of the element's visual; a raw image also passes it on to a group
    // alpha on the same element. Red, green and blue stay.
    static void SetAlpha(Element* element, float alpha);
    // The alpha of the label's colour.
    static void SetAlpha(Label* label, float alpha);
    // The alpha of a world sprite, image or label; 0 for anything else.
    static float GetAlpha(const Element* element);
    // The colour, alpha included, of a world sprite, image, label or raw image.
    static void SetColor(Element* element, Color color);

    // Adds an entry for kind to the element's EventTrigger (adding the trigger when
    // there is none) that calls action with the argument given here. Every entry runs.
    static void AddEventTriggerListener(Element* element, PointerEventKind kind,
                                        CustomActionVoid action);
    static void AddEventTriggerListener(Element* element, PointerEventKind kind,
                                        CustomActionInt action, int argument);
    static void AddEventTriggerListener(Element* element, PointerEventKind kind,
                                        CustomActionBool action, bool argument);
    static void AddEventTriggerListener(Element* element, PointerEventKind kind,
                                        CustomActionString action, std::string argument);

    // Decodes the file "/" + file in the data folder into texture, with the engine's image
    // decoder, and returns a sprite over the whole texture (pivot (0, 0), 100 pixels per
    // unit). A missing file, an image that does not decode, or no decoder leave texture as it
    // was, are logged and give none.
    static SpritePtr LoadSpriteFromFile(const std::string& file, const TexturePtr& texture);
};

} // namespace marrowby
