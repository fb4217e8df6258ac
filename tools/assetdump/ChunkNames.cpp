/*
 * Looks up printable names for IDs in two fixed tables, and tells which chunks hold further
 * chunks. The tables are separate because an ID inside an extension names a plug-in's data, not a
 * chunk, so the caller picks the lookup by where it stands in the stream.
 */
#include "ChunkNames.h"

#include "Kits/RenderWare/RwStream.h"

namespace {

struct Name {
    uint32_t nID;
    const char* pName;
    bool bContainer;
};

// IdentifyFile also looks here: a file counts as a kit stream only if its first ID has an entry,
// so adding one widens what is recognised.
constexpr Name CHUNKS[] = {
    {rwID_STRUCT, "struct", false},
    {rwID_STRING, "string", false},
    {rwID_EXTENSION, "extension", true},
    {rwID_CAMERA, "camera", true},
    {rwID_TEXTURE, "texture", true},
    {rwID_MATERIAL, "material", true},
    {rwID_MATLIST, "material list", true},
    {rwID_FRAMELIST, "frame list", true},
    {rwID_GEOMETRY, "geometry", true},
    {rwID_CLUMP, "clump", true},
    {rwID_LIGHT, "light", true},
    {rwID_UNICODESTRING, "unicode string", false},
    {rwID_ATOMIC, "atomic", true},
    {rwID_TEXTURENATIVE, "native texture", true},
    {rwID_TEXDICTIONARY, "texture dictionary", true},
    {rwID_GEOMETRYLIST, "geometry list", true},
    {rwID_ANIMANIMATION, "animation", false},
    {0xACDE02, "level", false},
};

constexpr Name PLUGIN_DATA[] = {
    {rwID_RIGHTTORENDER, "right to render", false},
    {0x50E, "mesh lists", false},
    {0x510, "native geometry", false},
    {0x511, "vertex format", false},
    {0x116, "skin", false},
    {0x11E, "animation hierarchy", false},
    {0x11F, "user data", false},
    {0xACDE00, "shader data", false},
};

template <size_t N>
const Name* Find(const Name (&names)[N], uint32_t nID)
{
    for (const Name& name : names)
        if (name.nID == nID)
            return &name;
    return nullptr;
}

} // namespace

const char* ChunkName(uint32_t nType)
{
    const Name* pName = Find(CHUNKS, nType);
    return pName != nullptr ? pName->pName : nullptr;
}

const char* PluginDataName(uint32_t nPluginID)
{
    const Name* pName = Find(PLUGIN_DATA, nPluginID);
    return pName != nullptr ? pName->pName : nullptr;
}

// An unlisted type answers false, so the dump skips its payload instead of reading unknown bytes
// as chunk headers.
bool IsChunkContainer(uint32_t nType)
{
    const Name* pName = Find(CHUNKS, nType);
    return pName != nullptr && pName->bContainer;
}
