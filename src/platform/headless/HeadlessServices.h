// Platform services that record instead of acting: every accepted address is kept in order.
#pragma once

#include "platform/core/Services.h"

#include <string>
#include <vector>

namespace marrowby {

class HeadlessServices : public Services {
public:
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

protected:
    void open(std::string_view address) override { opened_.emplace_back(address); }

private:
    std::vector<std::string> opened_;
};

} // namespace marrowby
