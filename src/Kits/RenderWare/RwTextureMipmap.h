#pragma once
// The kit's texture switches: whether textures read from now on are made with mip levels, and
// whether those levels are generated from the top level when the file holds none.

bool RwTextureSetMipmapping(bool bEnable);
bool RwTextureGetMipmapping();
bool RwTextureSetAutoMipmapping(bool bEnable);
bool RwTextureGetAutoMipmapping();
