#include "AssetReaders.h"

#include "Kits/RenderWare/RpClumpStream.h"
#include "Kits/RenderWare/RwStream.h"
#include "Kits/RenderWare/RwTexDictionaryStream.h"

#include <algorithm>
#include <vector>

namespace {

std::string TextureText(const RwTexture* pTexture)
{
    std::string sText = std::string("\"") + pTexture->name + "\"";
    if (pTexture->mask[0] != '\0')
        sText += std::string(" mask \"") + pTexture->mask + "\"";
    if (pTexture->image != nullptr)
        sText += " " + std::to_string(pTexture->image->width) + "x" + std::to_string(pTexture->image->height);
    return sText;
}

std::string GeometryText(const RpGeometry* pGeometry)
{
    std::string sText = std::to_string(pGeometry->numVertices) + " vertices, " +
                        std::to_string(pGeometry->numTriangles) + " triangles, " +
                        std::to_string(pGeometry->numMorphTargets) + " morph targets, " +
                        std::to_string(pGeometry->numTexCoordSets) + " texture-coordinate sets, " +
                        std::to_string(RpGeometryGetNumMaterials(pGeometry)) + " materials";
    for (int32_t i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
        const RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, i);
        const RwRGBA& c = pMaterial->color;
        sText += "; material " + std::to_string(i) + " colour " + std::to_string(c.red) + " " +
                 std::to_string(c.green) + " " + std::to_string(c.blue) + " " + std::to_string(c.alpha);
        if (pMaterial->texture != nullptr)
            sText += " texture " + TextureText(pMaterial->texture);
    }
    return sText;
}

bool ReadGeometry(RwStream* pStream, std::string& sSummary)
{
    RpGeometry* pGeometry = RpGeometryStreamRead(pStream);
    if (pGeometry == nullptr)
        return false;
    sSummary = "geometry: " + GeometryText(pGeometry);
    RpGeometryDestroy(pGeometry);
    return true;
}

bool ReadClump(RwStream* pStream, std::string& sSummary)
{
    RpClump* pClump = RpClumpStreamRead(pStream);
    if (pClump == nullptr)
        return false;
    sSummary = "clump: " + std::to_string(pClump->frame != nullptr ? RwFrameCount(pClump->frame) : 0) + " frames, " +
               std::to_string(RpClumpGetNumAtomics(pClump)) + " atomics, " +
               std::to_string(RpClumpGetNumLights(pClump)) + " lights, " +
               std::to_string(RpClumpGetNumCameras(pClump)) + " cameras";
    std::vector<const RpGeometry*> geometries;
    for (const RpAtomic* pAtomic : pClump->atomics)
        if (pAtomic->geometry != nullptr &&
            std::find(geometries.begin(), geometries.end(), pAtomic->geometry) == geometries.end())
            geometries.push_back(pAtomic->geometry);
    for (size_t i = 0; i < geometries.size(); ++i)
        sSummary += "; geometry " + std::to_string(i) + ": " + GeometryText(geometries[i]);
    RpClumpDestroy(pClump);
    return true;
}

bool ReadDictionary(RwStream* pStream, std::string& sSummary)
{
    RwTexDictionary* pDict = RwTexDictionaryStreamRead(pStream);
    if (pDict == nullptr)
        return false;
    sSummary = "texture dictionary: " + std::to_string(pDict->textures.size()) + " textures";
    for (const RwTexture* pTexture : pDict->textures)
        sSummary += "; " + TextureText(pTexture);
    RwTexDictionaryDestroy(pDict);
    return true;
}

constexpr AssetReader READERS[] = {
    {rwID_CLUMP, ReadClump},
    {rwID_GEOMETRY, ReadGeometry},
    {rwID_TEXDICTIONARY, ReadDictionary},
};

} // namespace

std::span<const AssetReader> AssetReaders() { return READERS; }
