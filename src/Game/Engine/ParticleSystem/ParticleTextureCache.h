#pragma once
// TParticleTextureCache: the particle textures of the whole program, one per data path. The first
// lookup of a path reads the DDS file of that path, and every later lookup answers what it read,
// so pools with the same texture share it and each file is read once. A path whose file does not
// read is remembered as missing: it is neither read nor reported again. The cache lives from its
// first use to the end of the program and keeps every texture.
#include <map>
#include <string>

struct RwTexture;

class TParticleTextureCache {
public:
    static TParticleTextureCache& GetInstance();

    // The texture of the resolved path (without ".dds"); NULL for a missing one. bFirstMiss tells
    // the lookup that found it missing, so that its caller reports it once.
    RwTexture* Lookup(const char* pPath, bool& bFirstMiss);

private:
    TParticleTextureCache() = default;

    std::map<std::string, RwTexture*> m_Textures;
};
