/*
 * Turns a clump's pointer graph into chunks that refer to each other by index. WriteClump first
 * flattens the frame tree and, if asked, gathers the distinct geometries; the positions in these
 * two lists are the numbers that atomics, lights and cameras store. Each object's chunk opens with
 * a struct of fixed fields and ends with its extension, into which the option callbacks may add
 * sub-chunks. The lists must stay unchanged while the clump is written, since every index refers
 * to them.
 */
#include "ClumpWriter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Recursion puts a frame before its children and a child's whole subtree before the next sibling,
// so a parent's index is always lower than its children's.
void ListFrames(RwFrame* pFrame, std::vector<RwFrame*>& frames)
{
    frames.push_back(pFrame);
    for (RwFrame* pChild = pFrame->child; pChild != nullptr; pChild = pChild->next)
        ListFrames(pChild, frames);
}

// Linear search; -1 means that the frame is not in the list, which also covers NULL.
int32_t IndexOf(const std::vector<RwFrame*>& frames, const RwFrame* pFrame)
{
    auto it = std::find(frames.begin(), frames.end(), pFrame);
    return it == frames.end() ? -1 : static_cast<int32_t>(it - frames.begin());
}

bool WriteFrameList(ChunkWriter& writer, const std::vector<RwFrame*>& frames, const ClumpWriteOptions& options)
{
    writer.Begin(rwID_FRAMELIST);
    writer.Begin(rwID_STRUCT);
    writer.Int32(static_cast<int32_t>(frames.size()));
    for (const RwFrame* pFrame : frames) {
        const RwMatrix& m = pFrame->modelling;
        for (const RwV3d* pRow : {&m.right, &m.up, &m.at, &m.pos}) {
            writer.Real(pRow->x);
            writer.Real(pRow->y);
            writer.Real(pRow->z);
        }
        // The clump's frame gets -1 here, since the list begins with it and holds nothing above
        // it.
        writer.Int32(IndexOf(frames, pFrame->parent));
        writer.UInt32(m.flags);
    }
    writer.End();
    // The extensions follow the struct as a second run in the same frame order; only their
    // position ties them to their frames.
    for (const RwFrame* pFrame : frames) {
        ChunkWriter::SubChunks fnMore;
        // Capturing by reference is enough, because Extension calls the function before it
        // returns.
        if (options.fnFrameData)
            fnMore = [&](ChunkWriter& extension) { options.fnFrameData(extension, pFrame); };
        if (!writer.Extension(_rwFrameGetPluginRegistry(), pFrame, fnMore))
            return false;
    }
    writer.End();
    return true;
}

// Copies the elements as they lie in memory, so T must have the file's layout without padding. An
// empty vector adds nothing, which lets callers pass arrays that a geometry lacks.
template <class T>
void WriteArray(ChunkWriter& writer, const std::vector<T>& items)
{
    writer.Bytes(items.data(), items.size() * sizeof(T));
}

// Entries whose material an earlier entry holds name that entry.
void WriteMaterialList(ChunkWriter& writer, const RpMaterialList& list, const ClumpWriteOptions& options)
{
    const std::vector<RpMaterial*>& materials = list.materials;
    std::vector<int32_t> entries;
    for (size_t i = 0; i < materials.size(); ++i) {
        // Searches only the entries before i, so a material's first use finds nothing and gets -1.
        // Materials A, B, A give -1, -1, 0.
        const auto it = std::find(materials.begin(), materials.begin() + static_cast<std::ptrdiff_t>(i), materials[i]);
        entries.push_back(it == materials.begin() + static_cast<std::ptrdiff_t>(i)
                              ? -1
                              : static_cast<int32_t>(it - materials.begin()));
    }
    writer.Begin(rwID_MATLIST);
    writer.Begin(rwID_STRUCT);
    writer.Int32(static_cast<int32_t>(entries.size()));
    for (int32_t nEntry : entries)
        writer.Int32(nEntry);
    writer.End();
    // Only the -1 entries are followed by a material chunk, in list order; a repeated material is
    // not written again.
    for (size_t i = 0; i < materials.size(); ++i)
        if (entries[i] < 0)
            WriteMaterial(writer, materials[i], options);
    writer.End();
}

bool WriteAtomic(ChunkWriter& writer, const RpAtomic* pAtomic, int32_t nFrameIndex, int32_t nGeometryIndex,
                 const ClumpWriteOptions& options)
{
    writer.Begin(rwID_ATOMIC);
    writer.Begin(rwID_STRUCT);
    writer.Int32(nFrameIndex);
    writer.Int32(nGeometryIndex);
    writer.UInt32(pAtomic->flags);
    writer.Int32(0);
    writer.End();
    // Without a geometry list the geometry is nested here, between the atomic's struct and its
    // extension, and the index above is 0.
    if (!options.bGeometryList && pAtomic->geometry != nullptr)
        WriteGeometry(writer, pAtomic->geometry, options);
    const bool bExtension = writer.Extension(_rpAtomicGetPluginRegistry(), pAtomic);
    writer.End();
    return bExtension;
}

// Writes the struct that precedes a light or camera and names its frame. For a frame outside the
// hierarchy it still writes -1 but returns false, and the caller then leaves the object itself
// out.
bool WriteFrameIndex(ChunkWriter& writer, const std::vector<RwFrame*>& frames, const RwFrame* pFrame)
{
    const int32_t nIndex = IndexOf(frames, pFrame);
    writer.Begin(rwID_STRUCT);
    writer.Int32(nIndex);
    writer.End();
    return nIndex >= 0;
}

} // namespace

void WriteTexture(ChunkWriter& writer, const RwTexture* pTexture)
{
    writer.Begin(rwID_TEXTURE);
    writer.Begin(rwID_STRUCT);
    writer.UInt32(pTexture->filterAddressing);
    writer.End();
    writer.String(pTexture->name);
    writer.String(pTexture->mask);
    writer.Extension(_rwTextureGetPluginRegistry(), pTexture);
    writer.End();
}

void WriteMaterial(ChunkWriter& writer, const RpMaterial* pMaterial, const ClumpWriteOptions& options)
{
    writer.Begin(rwID_MATERIAL);
    writer.Begin(rwID_STRUCT);
    writer.Int32(0); // flags
    writer.Bytes(&pMaterial->color, sizeof(pMaterial->color));
    writer.Int32(0); // unused
    // Tells a reader whether a texture chunk follows the struct; it must agree with the test
    // below.
    writer.Int32(pMaterial->texture != nullptr ? 1 : 0);
    writer.Real(pMaterial->surfaceProps.ambient);
    writer.Real(pMaterial->surfaceProps.specular);
    writer.Real(pMaterial->surfaceProps.diffuse);
    writer.End();
    if (pMaterial->texture != nullptr)
        WriteTexture(writer, pMaterial->texture);
    ChunkWriter::SubChunks fnMore;
    if (options.fnMaterialData)
        fnMore = [&](ChunkWriter& extension) { options.fnMaterialData(extension, pMaterial); };
    writer.Extension(_rpMaterialGetPluginRegistry(), pMaterial, fnMore);
    writer.End();
}

void WriteGeometry(ChunkWriter& writer, const RpGeometry* pGeometry, const ClumpWriteOptions& options)
{
    const uint32_t nFlags = pGeometry->flags;
    const bool bNative = (nFlags & rpGEOMETRYNATIVE) != 0;
    writer.Begin(rwID_GEOMETRY);
    writer.Begin(rwID_STRUCT);
    writer.UInt32(nFlags);
    writer.Int32(pGeometry->numTriangles);
    writer.Int32(pGeometry->numVertices);
    writer.Int32(static_cast<int32_t>(pGeometry->morphTargets.size()));
    if (writer.Version() <= 0x34000)
        for (int i = 0; i < 3; ++i)
            writer.Real(1.0f); // surface values, not applied
    // Native geometry gets no colours, texture coordinates or triangles here; its flags, counts
    // and morph targets are still written.
    if (!bNative && pGeometry->numVertices > 0) {
        // The arrays carry no lengths of their own. A reader derives them from the flags and
        // counts above, so the vectors must match those in size.
        WriteArray(writer, pGeometry->preLitLum);
        for (const std::vector<RwTexCoords>& set : pGeometry->texCoords)
            WriteArray(writer, set);
        for (const RpTriangle& triangle : pGeometry->triangles) {
            // Vertex 1, vertex 0, material, vertex 2.
            const uint16_t words[4] = {triangle.vertIndex[1], triangle.vertIndex[0], triangle.matIndex,
                                       triangle.vertIndex[2]};
            writer.Bytes(words, sizeof(words));
        }
    }
    for (const RpMorphTarget& target : pGeometry->morphTargets) {
        writer.Bytes(&target.boundingSphere, sizeof(target.boundingSphere));
        // The two words tell whether positions and normals follow, since an empty array leaves no
        // bytes behind.
        writer.Int32(target.verts.empty() ? 0 : 1);
        writer.Int32(target.normals.empty() ? 0 : 1);
        WriteArray(writer, target.verts);
        WriteArray(writer, target.normals);
    }
    writer.End();
    WriteMaterialList(writer, pGeometry->matList, options);
    ChunkWriter::SubChunks fnMore;
    if (options.fnGeometryData)
        fnMore = [&](ChunkWriter& extension) { options.fnGeometryData(extension, pGeometry); };
    writer.Extension(_rpGeometryGetPluginRegistry(), pGeometry, fnMore);
    writer.End();
}

bool WriteLight(ChunkWriter& writer, const RpLight* pLight)
{
    writer.Begin(rwID_LIGHT);
    writer.Begin(rwID_STRUCT);
    writer.Real(pLight->radius);
    writer.Real(pLight->color.red);
    writer.Real(pLight->color.green);
    writer.Real(pLight->color.blue);
    // The cone angle is stored as its negated cosine, so an angle of 0.5 becomes about -0.878 and
    // a reader has to invert that.
    writer.Real(-std::cos(pLight->coneAngle));
    // Flags fill the low byte and the type bits 16 to 23: flags 0x03 with type 0x02 give
    // 0x00020003. Higher bits of either are cut off.
    writer.UInt32((pLight->flags & 0xFF) | (static_cast<uint32_t>(pLight->type) & 0xFF) << 16);
    writer.End();
    const bool bExtension = writer.Extension(_rpLightGetPluginRegistry(), pLight);
    writer.End();
    return bExtension;
}

bool WriteCamera(ChunkWriter& writer, const RwCamera* pCamera)
{
    writer.Begin(rwID_CAMERA);
    writer.Begin(rwID_STRUCT);
    writer.Real(pCamera->viewWindow.x);
    writer.Real(pCamera->viewWindow.y);
    writer.Real(pCamera->viewOffset.x);
    writer.Real(pCamera->viewOffset.y);
    writer.Real(pCamera->nearPlane);
    writer.Real(pCamera->farPlane);
    writer.Real(pCamera->fogPlane);
    writer.Int32(pCamera->projection);
    writer.End();
    const bool bExtension = writer.Extension(_rwCameraGetPluginRegistry(), pCamera);
    writer.End();
    return bExtension;
}

bool WriteClump(ChunkWriter& writer, const RpClump* pClump, const ClumpWriteOptions& options)
{
    if (pClump->frame == nullptr)
        return false;
    std::vector<RwFrame*> frames;
    ListFrames(pClump->frame, frames);
    std::vector<const RpGeometry*> geometries;
    // A geometry shared by several atomics enters the list once, at its first use. With
    // bGeometryList false the list stays empty and its chunk below is written with count 0.
    if (options.bGeometryList)
        for (const RpAtomic* pAtomic : pClump->atomics)
            if (pAtomic->geometry != nullptr &&
                std::find(geometries.begin(), geometries.end(), pAtomic->geometry) == geometries.end())
                geometries.push_back(pAtomic->geometry);
    const bool bLightsAndCameras = writer.Version() > 0x33000;

    writer.Begin(rwID_CLUMP);
    writer.Begin(rwID_STRUCT);
    writer.Int32(static_cast<int32_t>(pClump->atomics.size()));
    if (bLightsAndCameras) {
        writer.Int32(static_cast<int32_t>(pClump->lights.size()));
        writer.Int32(static_cast<int32_t>(pClump->cameras.size()));
    }
    writer.End();
    bool bWritten = WriteFrameList(writer, frames, options);
    writer.Begin(rwID_GEOMETRYLIST);
    writer.Begin(rwID_STRUCT);
    writer.Int32(static_cast<int32_t>(geometries.size()));
    writer.End();
    for (const RpGeometry* pGeometry : geometries)
        WriteGeometry(writer, pGeometry, options);
    writer.End();
    for (const RpAtomic* pAtomic : pClump->atomics) {
        const auto it = std::find(geometries.begin(), geometries.end(), pAtomic->geometry);
        // An atomic without geometry, or any atomic when the list is empty, gets 0. That is also
        // the first geometry's index, so 0 alone does not tell these cases apart.
        const int32_t nGeometryIndex = it == geometries.end() ? 0 : static_cast<int32_t>(it - geometries.begin());
        const int32_t nFrameIndex = IndexOf(frames, pAtomic->frame);
        // The old bWritten stands last so that an earlier failure does not short-circuit the
        // write: later atomics are still written and the result stays false. An atomic on a
        // foreign frame is left out, although the count above includes it.
        bWritten = nFrameIndex >= 0 && WriteAtomic(writer, pAtomic, nFrameIndex, nGeometryIndex, options) &&
                   bWritten;
    }
    if (bLightsAndCameras) {
        // Each light directly follows the struct with its frame index, since its own chunk does
        // not name a frame. Cameras do the same.
        for (const RpLight* pLight : pClump->lights)
            bWritten = WriteFrameIndex(writer, frames, pLight->frame) && WriteLight(writer, pLight) && bWritten;
        for (const RwCamera* pCamera : pClump->cameras)
            bWritten = WriteFrameIndex(writer, frames, pCamera->frame) && WriteCamera(writer, pCamera) && bWritten;
    }
    // The call comes before bWritten for the same reason as above: the clump's extension is
    // written even after a failure.
    bWritten = writer.Extension(_rpClumpGetPluginRegistry(), pClump) && bWritten;
    writer.End();
    return bWritten;
}
