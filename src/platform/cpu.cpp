/*
 * Queries the processor at run time for MMX, with x86-only code compiled out elsewhere.
 */
#include "platform/cpu.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform {

bool cpuHasMmx() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Zero means function 1 is unsupported, so edx would hold no feature bits.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    return (edx & (1u << 23)) != 0;
#else
    return false;
#endif
}

}  // namespace platform
