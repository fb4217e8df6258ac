#pragma once
// The kit's texture dictionaries: named textures that a level brings along for its models. The
// dictionary holds one reference to each of its textures; the current dictionary is where
// texture names in models are looked up first.
#include "Kits/RenderWare/RwTexture.h"

#include <vector>

struct RwTexDictionary {
    std::vector<RwTexture*> textures;
};

RwTexDictionary* RwTexDictionaryCreate();
// Drops the dictionary's references to its textures; the dictionary stops being current.
bool RwTexDictionaryDestroy(RwTexDictionary* pDict);
// Takes a reference to the texture, which leaves any dictionary it was in.
RwTexture* RwTexDictionaryAddTexture(RwTexDictionary* pDict, RwTexture* pTexture);
// The dictionary's texture of the name (compared exactly), without adding a reference; NULL when none.
RwTexture* RwTexDictionaryFindNamedTexture(const RwTexDictionary* pDict, const char* pName);
RwTexDictionary* RwTexDictionarySetCurrent(RwTexDictionary* pDict);
RwTexDictionary* RwTexDictionaryGetCurrent();
// Takes the texture out of its dictionary, dropping the dictionary's reference.
void _rwTexDictionaryRemoveTexture(RwTexture* pTexture);
