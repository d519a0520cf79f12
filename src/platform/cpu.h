// Processor identification.
#pragma once

namespace platform {

// True when cpuid reports MMX (bit 23 of EDX of function 1); false on
// processors without cpuid and on other architectures.
bool cpuHasMmx();

}  // namespace platform
