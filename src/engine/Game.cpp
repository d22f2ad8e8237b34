#include "engine/Game.h"

#include "foundation/Statics.h"

namespace marrowby {

CryptoUtil& Game::random() {
    static CryptoUtil instance;
    static bool registered = Statics::add([] { instance = CryptoUtil(); });
    (void)registered;
    return instance;
}

} // namespace marrowby
