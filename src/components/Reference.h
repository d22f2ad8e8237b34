// The reference screen that interface trees are authored for: every offset the layout
// components write is in these units.
#pragma once

namespace marrowby {

struct Reference {
    static constexpr float WIDTH = 640;
    static constexpr float HEIGHT = 960;
};

} // namespace marrowby
