// A component that runs callbacks for pointer events on its element: a list of entries, each an
// event kind and a callback. Every entry of an event's kind runs, in the order added. It takes
// only the kinds it has entries for, so it does not catch drags meant for a parent.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/PointerEvents.h"

#include <functional>
#include <vector>

namespace marrowby {

class EventTrigger : public Component {
public:
    using Callback = std::function<void(const PointerEvent&)>;
    struct Entry {
        PointerEventKind kind;
        Callback callback;
    };

    std::vector<Entry> entries;

    void add(PointerEventKind kind, Callback callback) {
        entries.push_back({kind, std::move(callback)});
    }
    bool has(PointerEventKind kind) const {
        for (const Entry& e : entries)
            if (e.kind == kind) return true;
        return false;
    }
    // Runs the entries of e.kind.
    void dispatch(const PointerEvent& e) {
        // Copied first: a callback may add entries (or remove this component) as it runs.
        std::vector<Callback> run;
        for (const Entry& en : entries)
            if (en.kind == e.kind && en.callback) run.push_back(en.callback);
        for (auto& cb : run) cb(e);
    }
};

} // namespace marrowby
