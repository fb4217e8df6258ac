/*
 * Stores the result of each path's single read in a map, a null texture standing for a failed one.
 */
#include "Game/Engine/ParticleSystem/ParticleTextureCache.h"

#include "Kits/RenderWare/RwXboxDDSTexture.h"

TParticleTextureCache& TParticleTextureCache::GetInstance()
{
    // Never destroyed: pools may still hold its textures while the program ends.
    static TParticleTextureCache* s_pCache = new TParticleTextureCache;
    return *s_pCache;
}

RwTexture* TParticleTextureCache::Lookup(const char* pPath, bool& bFirstMiss)
{
    bFirstMiss = false;
    const std::string sPath = pPath != nullptr ? pPath : "";
    // Tests for the key, not the pointer, so a remembered null counts as found and bFirstMiss
    // stays false.
    if (auto found = m_Textures.find(sPath); found != m_Textures.end())
        return found->second;
    RwTexture* pTexture = RwXboxDDSTextureRead((sPath + ".dds").c_str(), nullptr);
    m_Textures.emplace(sPath, pTexture);
    bFirstMiss = pTexture == nullptr;
    return pTexture;
}
