#pragma once
// The game's shader plug-in of the graphics kit.

// Registers the plug-in's engine, material and atomic data with the kit; false when the kit
// refuses a registration.
bool RpShaderPluginAttach();
