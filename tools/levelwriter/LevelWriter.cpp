/*
 * Turns an OBJ source into the bytes of a level file. The model is built first, then its texture
 * dictionary and the level chunk are gathered in one ChunkWriter, with an octree built and a clump
 * written for each atomic. The bytes go to disk only in the last step, so a failure before it
 * leaves the target untouched.
 */
#include "LevelWriter.h"

#include "LevelRecords.h"
#include "ModelBuild.h"
#include "OctreeBuild.h"
#include "TexDictionaryWriter.h"

#include "Game/Engine/ActorSystem/Level.h"
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RpGeometry.h"
#include "Kits/RenderWare/RpGeometryTexCoordSets.h"
#include "Kits/RenderWare/RwFrame.h"
#include "Platform/Files/WholeFileWriter.h"

namespace {

// The triangles of the atomic's geometry, corners in drawing order.
std::vector<std::vector<RwV3d>> AtomicTriangles(const RpAtomic* pAtomic)
{
    std::vector<std::vector<RwV3d>> polygons;
    const RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    // The empty list still gives a valid part, since BuildOctree answers it with a single empty
    // leaf.
    if (pGeometry == nullptr || pGeometry->morphTargets.empty())
        return polygons;
    // Positions come from the first morph target as stored; the atomic's frame is not applied.
    const std::vector<RwV3d>& verts = pGeometry->morphTargets.front().verts;
    for (const RpTriangle& triangle : pGeometry->triangles)
        polygons.push_back({verts[triangle.vertIndex[0]], verts[triangle.vertIndex[1]], verts[triangle.vertIndex[2]]});
    return polygons;
}

// Moves the atomic into a clump of its own and writes the part.
bool WritePart(ChunkWriter& writer, RpClump* pModel, RpAtomic* pAtomic, const ClumpWriteOptions& options)
{
    LevelPartRecord part;
    part.polygons = AtomicTriangles(pAtomic);
    part.nodes = BuildOctree(part.polygons);

    RpClump* pClump = RpClumpCreate();
    RwFrame* pFrame = RwFrameCreate();
    if (pClump == nullptr || pFrame == nullptr) {
        if (pFrame != nullptr)
            RwFrameDestroy(pFrame);
        if (pClump != nullptr)
            RpClumpDestroy(pClump);
        return false;
    }
    RpClumpSetFrame(pClump, pFrame);
    // The atomic leaves the model before it joins the new clump, so that it is never listed in
    // both. From here the model no longer has it, whether or not the write succeeds.
    RpClumpRemoveAtomic(pModel, pAtomic);
    RpAtomicSetFrame(pAtomic, pFrame);
    RpClumpAddAtomic(pClump, pAtomic);
    const bool bWritten = WriteLevelPart(writer, part, pClump, options);
    RpClumpDestroy(pClump);
    return bWritten;
}

} // namespace

bool WriteLevelFile(const std::string& sObjPath, const std::string& sLevelPath,
                    const std::vector<std::string>& textureFolders, std::vector<std::string>& warnings,
                    std::string& sError)
{
    BuiltModel model;
    const bool bBuilt = BuildModel(sObjPath, textureFolders, TexCoords::AsInSource, model, sError);
    // Passed on before the result is checked, so the caller sees the warnings of a failed build
    // too.
    warnings.insert(warnings.end(), model.warnings.begin(), model.warnings.end());
    if (!bBuilt)
        return false;
    ChunkWriter writer;
    std::string sTextureError;
    if (!WriteTexDictionary(writer, model.pDict, {}, sTextureError)) {
        sError = sLevelPath + ": " + sTextureError;
        return false;
    }
    // A copy, not a reference: WritePart takes each atomic out of model.pClump, which would change
    // the list under the loop below.
    const std::vector<RpAtomic*> atomics = model.pClump->atomics;
    // The shader passes draw every part with its one set of texture coordinates.
    for (size_t i = 0; i < atomics.size(); ++i)
        if (RpGeometryGetNumTexCoordSets(RpAtomicGetGeometry(atomics[i])) != 1) {
            // Parts are counted from 0 here, so the third one is reported as level part 2.
            sError = sObjPath + ": level part " + std::to_string(i) + " (its object's faces) has no texture " +
                     "coordinates; the level's passes need one set (\"vt\" on every face)";
            return false;
        }
    const ClumpWriteOptions options = ModelWriteOptions(model);
    writer.Begin(LEVEL_CHUNK_ID);
    // The count goes out ahead of the parts, so one failing part has to abandon the whole file
    // rather than be skipped.
    writer.UInt32(static_cast<uint32_t>(atomics.size()));
    for (RpAtomic* pAtomic : atomics)
        if (!WritePart(writer, model.pClump, pAtomic, options)) {
            sError = sLevelPath + ": a level part does not write";
            return false;
        }
    writer.End();
    return Platform::WriteWholeFile(sLevelPath, writer.Data(), sError);
}
