#include "Support/ImagePathScope.h"

namespace TestSupport {

ImagePathScope::ImagePathScope(const char* pPath)
    : m_sPreviousPath(RwImageGetPath()), m_pPreviousBmpReader(RwImageFindFileFormatReader("bmp"))
{
    RwImageRegisterImageFormat("bmp", RtBMPImageRead, nullptr);
    RwImageSetPath(pPath);
}

ImagePathScope::~ImagePathScope()
{
    RwImageSetPath(m_sPreviousPath.c_str());
    // A format without a reader is passed over, as if it had never been registered.
    RwImageRegisterImageFormat("bmp", m_pPreviousBmpReader, nullptr);
}

} // namespace TestSupport
