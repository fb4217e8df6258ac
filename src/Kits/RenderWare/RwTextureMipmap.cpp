/*
 * Holds two process-wide flags, both off at the start; RwTextureStreamRead changes them for one
 * load and then restores them.
 */
#include "Kits/RenderWare/RwTextureMipmap.h"

namespace {
bool g_bMipmapping = false;
bool g_bAutoMipmapping = false;
}

bool RwTextureSetMipmapping(bool bEnable)
{
    g_bMipmapping = bEnable;
    return true;
}

bool RwTextureGetMipmapping() { return g_bMipmapping; }

bool RwTextureSetAutoMipmapping(bool bEnable)
{
    g_bAutoMipmapping = bEnable;
    return true;
}

bool RwTextureGetAutoMipmapping() { return g_bAutoMipmapping; }
