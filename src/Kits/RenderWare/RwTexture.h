#pragma once
// The kit's textures: an image known by name (and the name of its mask), with its filter mode
// and addressing, shared by the materials and the dictionary that hold it and counted by
// reference. Textures named in models are looked up in the current texture dictionary first;
// the kit's texture loader (a callback the platform installs) makes the others.
#include "Kits/RenderWare/RwImage.h"
#include "Kits/RenderWare/RwPlugin.h"

#include <cstdint>

struct RwStream;
struct RwTexDictionary;

constexpr uint32_t rwTEXTURENAMELENGTH = 32;

struct RwTexture {
    int32_t refCount = 1;
    char name[rwTEXTURENAMELENGTH] = {};
    char mask[rwTEXTURENAMELENGTH] = {};
    // Filter mode in bits 0 to 7, u addressing in bits 8 to 11, v addressing in bits 12 to 15.
    uint32_t filterAddressing = 0;
    RwImage* image = nullptr; // the texture's pixels, owned; NULL when it has none in memory
    RwTexDictionary* dict = nullptr;
    // The device's copy of the pixels, made at the first binding (see RwXboxTextureState.h).
    uint32_t deviceTexture = 0;
    uint32_t deviceGeneration = 0;
    bool hasAlpha = false; // some texel is not opaque
};

// A new texture over the image (which it then owns; NULL gives a texture without pixels).
RwTexture* RwTextureCreate(RwImage* pImage);
// Drops one reference; the last one takes the texture out of its dictionary and destroys it.
bool RwTextureDestroy(RwTexture* pTexture);
RwTexture* RwTextureAddRef(RwTexture* pTexture);
// Names longer than 31 characters are cut.
RwTexture* RwTextureSetName(RwTexture* pTexture, const char* pName);
RwTexture* RwTextureSetMaskName(RwTexture* pTexture, const char* pMask);
const char* RwTextureGetName(const RwTexture* pTexture);
const char* RwTextureGetMaskName(const RwTexture* pTexture);
uint32_t RwTextureGetFilterMode(const RwTexture* pTexture);
uint32_t RwTextureGetAddressingU(const RwTexture* pTexture);
uint32_t RwTextureGetAddressingV(const RwTexture* pTexture);

// The loader of textures that no current dictionary holds: answers a new texture (reference
// count 1) read from an image of the name, or NULL when there is none.
using RwTextureCallBackRead = RwTexture* (*)(const char* pName, const char* pMask);
bool RwTextureSetReadCallBack(RwTextureCallBackRead pCallBack);
RwTextureCallBackRead RwTextureGetReadCallBack();

// A reference to the texture of the name: the current dictionary's, or a new one from the
// loader, added to the current dictionary when there is one. NULL when neither has it.
RwTexture* RwTextureRead(const char* pName, const char* pMask);

// Reads the texture chunk the stream was found at. NULL when the data is bad, and NULL with
// *pMissing set when the data is good but no texture of the name exists.
RwTexture* RwTextureStreamRead(RwStream* pStream, bool* pMissing);

int32_t RwTextureRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                                RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy);
int32_t RwTextureRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                      RwPluginDataChunkWriteCallBack pWrite,
                                      RwPluginDataChunkGetSizeCallBack pGetSize);
const RwPluginRegistry& _rwTextureGetPluginRegistry();
