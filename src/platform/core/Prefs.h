// The persistent key/value preference store: int and string values by key.
// Setters change the in-memory view at once; Save() makes every change since the
// last save durable together, so a store read after a crash shows either the old
// or the new state, never a mix. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marrowby {

class Prefs {
public:
    virtual ~Prefs() = default;

    // True when key holds a value of either kind.
    virtual bool HasKey(std::string_view key) const = 0;
    // The int under key; def when the key is absent or holds a string.
    virtual int32_t GetInt(std::string_view key, int32_t def = 0) const = 0;
    // Stores v under key, replacing a value of either kind.
    virtual void SetInt(std::string_view key, int32_t v) = 0;
    // The string under key; def when the key is absent or holds an int.
    virtual std::string GetString(std::string_view key, std::string_view def = "") const = 0;
    // Stores v under key, replacing a value of either kind.
    virtual void SetString(std::string_view key, std::string_view v) = 0;
    // Removes key; nothing happens when it is absent.
    virtual void DeleteKey(std::string_view key) = 0;
    // Writes all changes since the last save in one step.
    virtual void Save() = 0;
    // One sentence for the user when the store cannot keep what it is given, or had to be
    // repaired when it was opened; empty when all is well.
    virtual std::string problem() const { return {}; }
};

} // namespace marrowby
