// Holds back what is written to the process's standard error while it lives, in a temporary
// file rather than on the terminal, and gives it back as text. Libraries below SDL (the sound
// system's, for one) print their complaints there themselves; wrapping the call that makes
// them lets the game put one line in its log instead. Everything the process writes to
// standard error meanwhile is held back too, so keep the scope to that one call. If standard
// error cannot be redirected, nothing is held back and text() is empty.
#pragma once

#include <string>

namespace marrowby {

class StderrCapture {
public:
    StderrCapture();
    // Puts standard error back as it was.
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Whether standard error is being held back.
    bool active() const { return saved_ >= 0; }
    // What was written since the capture began (up to a megabyte).
    std::string text() const;

private:
    int saved_ = -1; // the original standard error
    int file_ = -1;  // where it goes meanwhile
};

} // namespace marrowby
