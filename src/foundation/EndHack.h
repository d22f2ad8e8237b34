// The suffix an edited text label carries after the user's text: a space, a newline, 300
// spaces and a full stop (303 UTF-16 units). The space gives the caret a laid-out character to
// stand on after the last one typed; the newline keeps an empty last line laid out below the
// text. Everything that reads an edited label counts the user's text as its length minus
// END_HACK_LENGTH, and texts handed to callers lose the suffix. This is the one definition;
// the caret (Cursor::END_HACK) and the dialog name it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marrowby {

inline constexpr std::size_t END_HACK_LENGTH = 303;
inline const std::u16string END_HACK_TEXT = u" \n" + std::u16string(300, u' ') + u".";

// Whether s ends with the suffix.
inline bool EndsWithEndHack(std::u16string_view s) {
    return s.size() >= END_HACK_LENGTH &&
           s.substr(s.size() - END_HACK_LENGTH) == std::u16string_view(END_HACK_TEXT);
}

// The length of the user's text in an edited label's text: never below 0, also for a label
// whose suffix has not been appended yet.
inline int UserTextLength(std::u16string_view labelText) {
    return labelText.size() >= END_HACK_LENGTH
               ? static_cast<int>(labelText.size() - END_HACK_LENGTH)
               : 0;
}

} // namespace marrowby
