/*
 * Keeps lists of textures that own one reference per entry, and a process-wide current dictionary
 * that is pointed to but not owned. A texture points back to its dictionary through dict, so
 * adding, removing and destroying keep the list, that pointer and the reference count in step.
 */
#include "Kits/RenderWare/RwTexDictionary.h"

#include "Kits/RenderWare/RwString.h"

#include <algorithm>

namespace {

RwTexDictionary* g_pCurrent = nullptr;

} // namespace

RwTexDictionary* RwTexDictionaryCreate() { return new RwTexDictionary(); }

bool RwTexDictionaryDestroy(RwTexDictionary* pDict)
{
    if (g_pCurrent == pDict)
        g_pCurrent = nullptr;
    // A texture that others still hold outlives the dictionary, so its back pointer is cleared
    // before the reference is dropped.
    for (RwTexture* pTexture : pDict->textures) {
        pTexture->dict = nullptr;
        RwTextureDestroy(pTexture);
    }
    delete pDict;
    return true;
}

RwTexture* RwTexDictionaryAddTexture(RwTexDictionary* pDict, RwTexture* pTexture)
{
    if (pTexture->dict == pDict)
        return pTexture;
    // The new reference comes first: leaving the old dictionary drops one, which might be the
    // last.
    RwTextureAddRef(pTexture);
    _rwTexDictionaryRemoveTexture(pTexture);
    pDict->textures.push_back(pTexture);
    pTexture->dict = pDict;
    return pTexture;
}

RwTexture* RwTexDictionaryFindNamedTexture(const RwTexDictionary* pDict, const char* pName)
{
    // Among duplicate names, the texture added first wins.
    for (RwTexture* pTexture : pDict->textures)
        if (rwstrcmp(pTexture->name, pName) == 0)
            return pTexture;
    return nullptr;
}

RwTexDictionary* RwTexDictionarySetCurrent(RwTexDictionary* pDict)
{
    g_pCurrent = pDict;
    return pDict;
}

RwTexDictionary* RwTexDictionaryGetCurrent() { return g_pCurrent; }

void _rwTexDictionaryRemoveTexture(RwTexture* pTexture)
{
    RwTexDictionary* pDict = pTexture->dict;
    if (pDict == nullptr)
        return;
    auto it = std::find(pDict->textures.begin(), pDict->textures.end(), pTexture);
    if (it != pDict->textures.end())
        pDict->textures.erase(it);
    // Cleared first, because RwTextureDestroy may free the texture.
    pTexture->dict = nullptr;
    RwTextureDestroy(pTexture);
}
