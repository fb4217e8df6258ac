#pragma once
// The engine's vectors as the audio kit takes them: the same three coordinates, unconverted.
#include "Kits/Audio/AudioTypes.h"
#include "Kits/RenderWare/RwVector.h"

inline AudioKit::AudioVector ToKitVector(const RwV3d& v) { return {v.x, v.y, v.z}; }
