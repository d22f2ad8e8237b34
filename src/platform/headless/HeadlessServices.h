// Platform services that record instead of acting: every accepted address is kept in order.
// A test sets cannotOpen to play a platform with nothing to open addresses with.
#pragma once

#include "platform/core/Services.h"

#include <string>
#include <vector>

namespace marrowby {

class HeadlessServices : public Services {
public:
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }
    bool cannotOpen = false;

protected:
    bool open(std::string_view address) override {
        if (cannotOpen) return false;
        opened_.emplace_back(address);
        return true;
    }

private:
    std::vector<std::string> opened_;
};

} // namespace marrowby
