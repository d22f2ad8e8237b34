// A preference store held in memory only: the test store, and the base of the
// SQLite store, which keeps the same map as its cache. It remembers which keys
// changed since the last save so a durable store can write just those.
#pragma once

#include "platform/core/Prefs.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace marrowby {

class MemoryPrefs : public Prefs {
public:
    using Value = std::variant<int32_t, std::string>;

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t def = 0) const override;
    void SetInt(std::string_view key, int32_t v) override;
    std::string GetString(std::string_view key, std::string_view def = "") const override;
    void SetString(std::string_view key, std::string_view v) override;
    void DeleteKey(std::string_view key) override;
    // Forgets the pending changes and counts the save (there is nothing to write).
    void Save() override;
    std::string problem() const override { return problem_; }
    // Says why this store keeps nothing past the run (it stands in for one that failed), or
    // what happened to the store it was loaded from.
    void setProblem(std::string sentence) { problem_ = std::move(sentence); }

    // How many times Save() was called; tests use it to see that a change was saved.
    int saveCount() const { return saves_; }
    // Keys changed or deleted since the last save.
    const std::set<std::string, std::less<>>& pendingKeys() const { return pending_; }
    // Every stored value, ordered by key.
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    // Called after every save that lands, with the store as it now stands: what an app killed
    // at that moment would find on its next start. Tests use it to check each saved state.
    void setSaveListener(std::function<void(const MemoryPrefs&)> listener) {
        saveListener_ = std::move(listener);
    }

protected:
    // Replaces the whole content without marking anything pending (loading a store).
    void adopt(std::map<std::string, Value, std::less<>> values);
    void clearPending() { pending_.clear(); }
    void countSave() { ++saves_; }

private:
    void put(std::string_view key, Value v);

    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> pending_;
    int saves_ = 0;
    std::function<void(const MemoryPrefs&)> saveListener_;
    std::string problem_;
};

} // namespace marrowby
