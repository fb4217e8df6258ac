#pragma once
// The kit's own drawing of atomics, the default callbacks of the all-in-one node.
//
// The lighting callback gives the device the lights of the atomic's world that light atomics:
// the sum of the ambient lights as the ambient light, and up to eight directional lights
// (shining along their frame's at vector) and point lights (at their frame's position, reaching
// as far as their radius).
//
// The render callback draws each mesh with its material's texture. Geometry flagged as lit is
// lit by those lights with its material's diffuse and ambient surface values (prelight colours
// add to it as emitted light); unlit geometry shows its prelight colours, or white. With the
// geometry's modulate-material-colour flag the material's colour tints both. Alpha blending is
// switched on for a material colour or a texture that is not opaque, and back as it was after
// the atomic.
#include <cstdint>

struct RpAtomic;
struct RxXboxInstanceData;

void _rxXboxAtomicDefaultRenderCallBack(RxXboxInstanceData* pInstanceData, void* pObject, uint8_t nType,
                                        uint32_t nFlags);
void _rxXboxAtomicDefaultLightingCallBack(void* pObject);

// Draws the atomic through its pipeline's all-in-one node: instances its geometry, sets the
// device's world transform to the atomic's frame, then calls the node's lighting and render
// callbacks.
void _rpAtomicRenderThroughPipeline(RpAtomic* pAtomic);
