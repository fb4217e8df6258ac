/*
 * Sets one process-wide signal disposition, which programs started through exec inherit.
 */
#include "Platform/System/SizeLimitSignal.h"

#include <csignal>

namespace Platform {

void KeepSizeLimitFromKilling() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace Platform
