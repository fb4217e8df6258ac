#pragma once
// The kit's image search path set for a test, with the BMP reader registered as the game registers
// it, so that models find their textures by name as in the game; the path and the reader before
// come back when the scope ends.
#include "Kits/RenderWare/RwImage.h"

#include <string>

namespace TestSupport {

class ImagePathScope {
public:
    explicit ImagePathScope(const char* pPath);
    ~ImagePathScope();
    ImagePathScope(const ImagePathScope&) = delete;
    ImagePathScope& operator=(const ImagePathScope&) = delete;

private:
    std::string m_sPreviousPath;
    RwImageCallBackRead m_pPreviousBmpReader;
};

} // namespace TestSupport
