/*
 * Turns the contents of a kit stream chunk into a text summary, with one reader for each chunk
 * type it knows. A caller looks up the chunk's type in the table from AssetReaders and calls the
 * reader on the stream. Each reader loads the object with the game's own code, builds the text
 * while the object lives, then destroys it; false means the read failed, and the summary is then
 * not to be used. Readers of models and levels first swap the global texture callback, so that
 * named textures resolve without image files.
 */
#include "AssetReaders.h"

#include "Game/Engine/ActorSystem/Level.h"
#include "Game/Engine/Scene/OctreePart.h"
#include "Kits/RenderWare/RpClumpStream.h"
#include "Kits/RenderWare/RpHAnim.h"
#include "Kits/RenderWare/RpSkin.h"
#include "Kits/RenderWare/RpUserData.h"
#include "Kits/RenderWare/RwStream.h"
#include "Kits/RenderWare/RwTexDictionaryStream.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A texture of the name without pixels: a model's materials keep the names of their textures
// although no dictionary or image is at hand while it is dumped.
RwTexture* NamedTexture(const char* pName, const char* pMask)
{
    RwTexture* pTexture = RwTextureCreate(nullptr);
    if (pTexture != nullptr) {
        // The names are set by hand because a texture made without an image has nothing else to
        // tell; TextureText later reports it as not loaded.
        RwTextureSetName(pTexture, pName);
        RwTextureSetMaskName(pTexture, pMask);
    }
    return pTexture;
}

// Textures named in models are made by NamedTexture while it lives.
class NamedTextures {
public:
    // The callback is global, so the old one is saved in the initialiser before the body replaces
    // it. The object has to live until the stream read is over; nested ones unwind in reverse
    // order and restore the right callback.
    NamedTextures() : m_pPrevious(RwTextureGetReadCallBack()) { RwTextureSetReadCallBack(NamedTexture); }
    ~NamedTextures() { RwTextureSetReadCallBack(m_pPrevious); }
    // A copy would restore the callback a second time, perhaps while another object's replacement
    // is still in use.
    NamedTextures(const NamedTextures&) = delete;
    NamedTextures& operator=(const NamedTextures&) = delete;

private:
    RwTextureCallBackRead m_pPrevious;
};

// The texture must not be null. A 4 x 2 texture gives "wide" mask "mask" 4x2; an empty mask name
// is left out.
std::string TextureText(const RwTexture* pTexture)
{
    std::string sText = std::string("\"") + pTexture->name + "\"";
    if (pTexture->mask[0] != '\0')
        sText += std::string(" mask \"") + pTexture->mask + "\"";
    if (pTexture->image != nullptr)
        sText += ' ' + std::to_string(pTexture->image->width) + 'x' + std::to_string(pTexture->image->height);
    else
        sText += " (image not loaded)";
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
    const NamedTextures textures;
    RpGeometry* pGeometry = RpGeometryStreamRead(pStream);
    if (pGeometry == nullptr)
        return false;
    // The text has to be complete before the geometry is destroyed, as it is built from the
    // geometry's own fields.
    sSummary = "geometry: " + GeometryText(pGeometry);
    RpGeometryDestroy(pGeometry);
    return true;
}

// Parent first, then each child with its whole subtree: a root with children A and B, where A has
// a child C, gives root, A, C, B. A frame's place in this list is its number in the dump, so the
// functions that print frame numbers must all use this walk.
void ListFrames(const RwFrame* pFrame, std::vector<const RwFrame*>& frames)
{
    frames.push_back(pFrame);
    for (const RwFrame* pChild = pFrame->child; pChild != nullptr; pChild = pChild->next)
        ListFrames(pChild, frames);
}

// A linear search by address. An item that is not in the list gives items.size(), one past the
// last valid number.
template <class T>
size_t IndexOf(const std::vector<const T*>& items, const T* item)
{
    return static_cast<size_t>(std::find(items.begin(), items.end(), item) - items.begin());
}

// One line per frame (its parent and position) and per atomic (its frame and geometry).
std::string FramesAndAtomicsText(const RpClump* pClump, const std::vector<const RpGeometry*>& geometries)
{
    std::vector<const RwFrame*> frames;
    if (pClump->frame != nullptr)
        ListFrames(pClump->frame, frames);
    std::string sText;
    char line[160];
    for (size_t i = 0; i < frames.size(); ++i) {
        // The position in the modelling matrix is relative to the parent frame, not to the world.
        const RwV3d& p = frames[i]->modelling.pos;
        const std::string sParent =
            frames[i]->parent == nullptr ? "root" : "parent " + std::to_string(IndexOf<RwFrame>(frames, frames[i]->parent));
        // snprintf cuts a line that is too long instead of writing past the buffer.
        std::snprintf(line, sizeof(line), "\n  frame %zu: %s, at (%g, %g, %g)", i, sParent.c_str(), p.x, p.y, p.z);
        sText += line;
    }
    for (size_t i = 0; i < pClump->atomics.size(); ++i) {
        const RpAtomic* pAtomic = pClump->atomics[i];
        sText += "\n  atomic " + std::to_string(i) + ": frame " +
                 std::to_string(IndexOf<RwFrame>(frames, pAtomic->frame)) + ", geometry " +
                 std::to_string(IndexOf<RpGeometry>(geometries, pAtomic->geometry));
    }
    return sText;
}

// The hierarchies its frames carry (nodes with id, index and flags), the frames' node ids and
// user-data arrays.
std::string AnimationDataText(const RpClump* pClump)
{
    // Walks the tree again in the same order, so these frame numbers agree with those of
    // FramesAndAtomicsText.
    std::vector<const RwFrame*> frames;
    if (pClump->frame != nullptr)
        ListFrames(pClump->frame, frames);
    std::string sText;
    for (size_t i = 0; i < frames.size(); ++i) {
        // The lookups below take a non-const frame; nothing here changes it.
        RwFrame* pFrame = const_cast<RwFrame*>(frames[i]);
        // The default id marks a frame that was given no node id, so it is not listed.
        if (RpHAnimFrameGetID(pFrame) != rpHANIMDEFAULTFRAMEID)
            sText += "\n  frame " + std::to_string(i) + ": node id " + std::to_string(RpHAnimFrameGetID(pFrame));
        if (const RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pFrame)) {
            sText += "\n  frame " + std::to_string(i) + ": hierarchy of " + std::to_string(pHierarchy->numNodes) +
                     " nodes, flags " + std::to_string(pHierarchy->flags);
            for (const RpHAnimNodeInfo& node : pHierarchy->nodeInfo)
                sText += "\n    node id " + std::to_string(node.nodeID) + ", index " + std::to_string(node.nodeIndex) +
                         ", flags " + std::to_string(node.flags);
        }
        if (const RpUserDataList* pList = RwFrameGetUserData(pFrame))
            for (const RpUserDataArray& array : *pList)
                sText += "\n  frame " + std::to_string(i) + ": user data \"" + array.name + "\", format " +
                         std::to_string(array.format) + ", " + std::to_string(array.numElements) + " elements";
    }
    return sText;
}

bool ReadClump(RwStream* pStream, std::string& sSummary)
{
    const NamedTextures textures;
    RpClump* pClump = RpClumpStreamRead(pStream);
    if (pClump == nullptr)
        return false;
    // A clump may have no frame tree, which counts as 0 frames.
    sSummary = "clump: " + std::to_string(pClump->frame != nullptr ? RwFrameCount(pClump->frame) : 0) + " frames, " +
               std::to_string(RpClumpGetNumAtomics(pClump)) + " atomics, " +
               std::to_string(RpClumpGetNumLights(pClump)) + " lights, " +
               std::to_string(RpClumpGetNumCameras(pClump)) + " cameras";
    // Atomics may share a geometry, so each is listed once, in order of first use. Three atomics
    // using X, Y and X give geometry 0 and 1, and the atomic lines then refer to 0, 1 and 0. The
    // pointers are borrowed from the clump and end with it.
    std::vector<const RpGeometry*> geometries;
    for (const RpAtomic* pAtomic : pClump->atomics)
        if (pAtomic->geometry != nullptr &&
            std::find(geometries.begin(), geometries.end(), pAtomic->geometry) == geometries.end())
            geometries.push_back(pAtomic->geometry);
    for (size_t i = 0; i < geometries.size(); ++i) {
        sSummary += "; geometry " + std::to_string(i) + ": " + GeometryText(geometries[i]);
        if (const RpSkin* pSkin = RpSkinGeometryGetSkin(const_cast<RpGeometry*>(geometries[i])))
            sSummary += ", skin of " + std::to_string(pSkin->numBones) + " bones (" +
                        std::to_string(pSkin->numUsedBones) + " used, up to " +
                        std::to_string(pSkin->maxWeightsPerVertex) + " weights a vertex)";
    }
    // Needs the same geometry list as the loop above, or the atomics would point at the wrong
    // descriptions.
    sSummary += FramesAndAtomicsText(pClump, geometries);
    sSummary += AnimationDataText(pClump);
    RpClumpDestroy(pClump);
    return true;
}

// No NamedTextures is needed: the textures are the dictionary's own and do not come from names
// looked up through the callback.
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

// The levels of a part's octree, which the part reader has checked to be a tree.
size_t OctreeDepth(const TOctreePart& part)
{
    // Uses its own stack instead of recursion. The root is node 0 at level 1, so a part whose root
    // is a leaf has depth 1. The part must have at least one node, and the loop ends only because
    // no node leads back to an earlier one.
    size_t nDepth = 0;
    std::vector<std::pair<uint32_t, size_t>> pending{{0, 1}};
    while (!pending.empty()) {
        // Copies the entry, since pop_back on the next line destroys the original.
        const auto [nNode, nLevel] = pending.back();
        pending.pop_back();
        nDepth = std::max(nDepth, nLevel);
        const TOctreeNode& node = part.GetNodes()[nNode];
        if (!node.IsLeaf())
            for (uint32_t c = 0; c < TOctreeNode::NUM_CHILDREN; ++c)
                pending.emplace_back(node.GetChild(c), nLevel + 1);
    }
    return nDepth;
}

std::string PartText(const TOctreePart& part)
{
    size_t nLeaves = 0;
    size_t nIndices = 0;
    for (const TOctreeNode& node : part.GetNodes())
        if (node.IsLeaf()) {
            ++nLeaves;
            // Counts listings, not distinct polygons: one that stands in two leaves adds 2, so the
            // sum can exceed the polygon count.
            nIndices += node.GetPolygonIndices().size();
        }
    size_t nVertices = 0;
    // Vertices are summed polygon by polygon, so two triangles sharing an edge count as 6, not 4.
    for (const TPolygon& polygon : part.GetPolygons())
        nVertices += static_cast<size_t>(polygon.GetNumVertices());
    const TBoundingSphere& sphere = part.GetBoundingSphere();
    char text[256];
    std::snprintf(text, sizeof(text),
                  "%zu polygons (%zu vertices), %zu nodes (%zu leaves listing %zu polygons), depth %zu, sphere "
                  "(%g, %g, %g) radius %g, clump of %d atomics",
                  part.GetPolygons().size(), nVertices, part.GetNodes().size(), nLeaves, nIndices, OctreeDepth(part),
                  sphere.GetCenter().x, sphere.GetCenter().y, sphere.GetCenter().z, sphere.GetRadius(),
                  RpClumpGetNumAtomics(part.GetClumpAsset()->GetRpClump()));
    return text;
}

// The game's part reader makes a clump asset for each part: the reader runs the object model
// while it reads.
bool ReadLevel(RwStream* pStream, std::string& sSummary)
{
    const NamedTextures textures;
    RwStreamChunkScope chunk(pStream);
    uint32_t nParts = 0;
    if (RwStreamReadInt32(pStream, reinterpret_cast<int32_t*>(&nParts), sizeof(nParts)) == nullptr) {
        _rwStreamReportBadData(pStream, "ReadLevel", "level chunk without its part count");
        return false;
    }
    // The count comes from the file, so it is checked against the stream before it sizes the
    // vector of parts.
    if (!_rwStreamCountFits(pStream, nParts, 1, "level part count"))
        return false;
    // Has to come before the first part is read, as the part reader creates clump assets through
    // the object model. Both returns above happen earlier, so they have nothing to tear down.
    CreateAllFactories();
    bool bRead = true;
    {
        // The inner block destroys the parts before the object model is shut down below; moved out
        // of it, they would outlive the factories.
        std::vector<TOctreePart> parts(nParts);
        sSummary = "level: " + std::to_string(nParts) + " parts";
        // Stops at the first part that fails. The summary then holds the parts before it, but the
        // result is false.
        for (size_t i = 0; i < parts.size() && bRead; ++i) {
            bRead = parts[i].Read(pStream);
            if (bRead)
                sSummary += "\n  part " + std::to_string(i) + ": " + PartText(parts[i]);
        }
    }
    // Garbage is cleared while the factories still exist. Both calls run after a failed part as
    // well, so the next level starts from a fresh set-up.
    TerminateGarbage();
    TerminateAllFactories();
    return bRead;
}

bool ReadAnimation(RwStream* pStream, std::string& sSummary)
{
    RtAnimAnimation* pAnimation = RtAnimAnimationStreamRead(pStream);
    if (pAnimation == nullptr)
        return false;
    // Formatted in a fixed buffer because of %g and the hexadecimal flags, which std::to_string
    // does not offer.
    char line[160];
    std::snprintf(line, sizeof(line), "animation: %d keyframes of type %d for %d nodes, %g s, flags 0x%x",
                  pAnimation->numFrames, pAnimation->interpInfo->typeID, RtAnimAnimationGetNumNodes(pAnimation),
                  static_cast<double>(pAnimation->duration), static_cast<uint32_t>(pAnimation->flags));
    sSummary = line;
    RtAnimAnimationDestroy(pAnimation);
    return true;
}

// Pairs a chunk id with the reader of its contents. A new kind needs a function of the same
// signature and an entry here.
constexpr AssetReader READERS[] = {
    {rwID_ANIMANIMATION, ReadAnimation},
    {rwID_CLUMP, ReadClump},
    {rwID_GEOMETRY, ReadGeometry},
    {rwID_TEXDICTIONARY, ReadDictionary},
    {LEVEL_CHUNK_ID, ReadLevel},
};

} // namespace

// The span only views the table, which has static storage, so it stays valid for the whole run.
std::span<const AssetReader> AssetReaders() { return READERS; }
