/*
 * Keeps typed values in a map and the names of touched keys in a set beside it. Both setters go
 * through put(), which updates the two together; Save() empties the set and adopt() replaces the
 * map.
 */
#include "platform/core/MemoryPrefs.h"

namespace marrowby {

bool MemoryPrefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int32_t MemoryPrefs::GetInt(std::string_view key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // A value stored as a string is not converted; the caller gets def.
    if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
    return def;
}

void MemoryPrefs::SetInt(std::string_view key, int32_t v) {
    put(key, v);
}

std::string MemoryPrefs::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

void MemoryPrefs::SetString(std::string_view key, std::string_view v) {
    put(key, std::string(v));
}

void MemoryPrefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // A pending key that is missing from values_ therefore means a deletion.
    pending_.emplace(key);
}

void MemoryPrefs::Save() {
    clearPending();
    countSave();
    // Runs last, so the listener sees no pending keys and a count that includes this save.
    if (saveListener_) saveListener_(*this);
}

void MemoryPrefs::adopt(std::map<std::string, Value, std::less<>> values) {
    values_ = std::move(values);
    pending_.clear();
}

void MemoryPrefs::put(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(v));
    } else {
        it->second = std::move(v);
    }
    // Marked even when the new value equals the old one.
    pending_.emplace(key);
}

} // namespace marrowby
