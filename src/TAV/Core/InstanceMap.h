#pragma once
// A map from id to instance, as the package reader and the snapshots collect them.
#include "TAV/Core/Map.h"

#include <cstdint>

class TInstance;

using TInstanceMap = TMap<uint32_t, TInstance*>;
