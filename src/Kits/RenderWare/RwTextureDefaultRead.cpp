/*
 * Loads the image that a name leads to and wraps it in a new texture, which owns the image.
 */
#include "Kits/RenderWare/RwTextureDefaultRead.h"

#include "Kits/RenderWare/RwImage.h"
#include "Kits/RenderWare/RwTexture.h"

RwTexture* _rwTextureDefaultRead(const char* pName, const char* pMask)
{
    RwImage* pImage = _rwImageReadAlongPath(pName);
    if (pImage == nullptr)
        return nullptr;
    // On failure RwTextureCreate has already destroyed the image.
    RwTexture* pTexture = RwTextureCreate(pImage);
    if (pTexture == nullptr)
        return nullptr;
    RwTextureSetName(pTexture, pName);
    RwTextureSetMaskName(pTexture, pMask != nullptr ? pMask : "");
    return pTexture;
}
