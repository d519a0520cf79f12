#include "platform/clock.h"

#include "platform/backend.h"

namespace platform {

uint32_t timeGetTime() { return backend().time(); }

}  // namespace platform
