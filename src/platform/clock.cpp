/*
 * Passes both clock calls straight to the current backend's clock.
 */
#include "platform/clock.h"

#include "platform/backend.h"

namespace platform {

uint32_t timeGetTime() { return backend().time(); }

void sleepUntil(uint32_t time) { backend().sleepUntil(time); }

}  // namespace platform
