// A component that writes each lifecycle call it receives into a shared journal, as
// "<tag>.<call>", so tests can assert the exact order the engine calls components in.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <string>
#include <vector>

namespace marrowby::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string tag;
    bool recordFrames = true; // update/lateUpdate (off to keep journals short)

    static Recorder* add(Element* e, Journal& j, std::string tag, bool frames = true) {
        return e->addComponent<Recorder>([&](Recorder& r) {
            r.journal = &j;
            r.tag = std::move(tag);
            r.recordFrames = frames;
        });
    }

protected:
    void note(const char* what) {
        if (journal) journal->push_back(tag + "." + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        if (recordFrames) note("update");
    }
    void lateUpdate() override {
        if (recordFrames) note("late");
    }
    void onFocus(bool f) override { note(f ? "focus" : "blur"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

} // namespace marrowby::testing
