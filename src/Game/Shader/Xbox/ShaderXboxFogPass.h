#pragma once
// The fog pass: fog drawn as a screen-space pass. The fog texture, a linear render target of the
// back buffer's size, is cleared at the start of every level render to the far fog colour with
// alpha 0. While the depth effect draws, it is the render target (with the back buffer's depth),
// so that each model's depth draw leaves there its fogged colour and, in alpha, the share of the
// model that the fog lets through. After all passes, when the level's fog is on, the texture is
// blended over the frame with a screen-sized quad as
//     frame = fog colour x (1 - fog alpha) + frame x fog alpha,
// so that where no model was drawn the frame takes the far fog colour.
//
// The resources are made on first use, by the clear or the depth effect, and given back when the
// shader plug-in closes; they assume that the back buffer's size and the viewport stay as they
// were made (the back buffer is a fixed 720 x 480 target).
#include <cstdint>

// Makes the fog texture, the quad and the saved surfaces and viewport; asserts when they exist.
void ShaderInitFogPass();
// Gives them back; nothing when they don't exist.
void ShaderReleaseFogPass();
bool ShaderIsFogPassInitialized();

// The level's entry before its passes, every frame, fog on or off: clears the fog texture to the
// far fog colour with alpha 0 (the resources are made first when needed).
void ShaderClearFogTexture();
// The same under the name by which the level calls it.
inline void ShaderPrepareFogPass() { ShaderClearFogTexture(); }
// The level's entry after its passes when its fog is on: blends the fog texture over the frame
// and leaves every device state it touched as it found it.
void ShaderRenderFogPass();

// The depth effect draws into the fog texture from its set-up to its end; the end also turns the
// device's fog off.
void ShaderBeginFogTexture();
void ShaderEndFogTexture();
// From the hold to its release the fog texture stays the render target, and the depth effect's
// set-up and end leave it in place: a pass that draws only depth spares two switches of render
// target per model, each of which makes the device finish what it was given.
void ShaderHoldFogTexture();
void ShaderReleaseFogTexture();
// The fog texture's device handle, 0 while it doesn't exist.
uint32_t ShaderGetFogTexture();
