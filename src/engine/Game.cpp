#include "engine/Game.h"

#include "platform/core/Statics.h"

namespace marrowby {

CryptoUtil& Game::random() {
    static CryptoUtil instance;
    static bool registered = Statics::add([] { instance = CryptoUtil(); });
    (void)registered;
    return instance;
}

} // namespace marrowby
