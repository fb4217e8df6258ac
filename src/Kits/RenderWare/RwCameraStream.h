#pragma once
// A camera in a stream: a struct of view window, view offset, near and far planes, fog distance
// and projection; then the camera's extension.
#include "Kits/RenderWare/RwCamera.h"

struct RwStream;

// Reads the camera whose chunk the stream was found at; NULL, with the kit's reason, when the
// data is bad.
RwCamera* RwCameraStreamRead(RwStream* pStream);
