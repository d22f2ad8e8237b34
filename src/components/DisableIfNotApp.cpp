/*
 * Compares the running package identifier with the required one at start, deactivating the element
 * on any difference.
 */
#include "components/DisableIfNotApp.h"

#include "platform/core/Device.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"

namespace marrowby {

void DisableIfNotApp::start() {
    if (Engine::current().device().packageId() != requiredAppID) element()->setActive(false);
}

} // namespace marrowby
