// Preloaded by scripts/memcheck alone. libhwy, which the movie libraries load, measures its
// timer's resolution as it loads by reading the time-stamp counter with rdtscp, an instruction
// that valgrind cannot run on a processor without it: the process would die of it before main.
// This answers for that one public function; only libhwy's own benchmarks read the value.
#include <cstdint>

namespace hwy::platform {

// The timer's smallest step, in ticks.
__attribute__((visibility("default"))) uint64_t TimerResolution()
{
    return 1;
}

} // namespace hwy::platform
