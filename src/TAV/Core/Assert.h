#pragma once
// SCRATCH until the foundation's assertion handler is merged.
#include "Platform/System/Trap.h"
#define TAV_ASSERT(e) ((e) ? true : (Platform::Trap(#e, ""), false))
