// The skin in a stream. On a geometry: a counts word (bone count, used-bone count, maximum
// weights per vertex), the used bones, four bone indices and four weights per vertex, one
// skin-to-bone matrix per bone and the console's split data. A maximum of 0 marks the earlier
// layout: no used-bone list, 4 skipped bytes before each matrix, no split data, and weights that
// are normalised after reading. On an atomic (older files): the skin of a geometry that has none.
#include "Kits/RenderWare/RpSkin.h"

#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwStream.h"

#include <cmath>
#include <memory>

namespace {

// Returns false so that a reader can report and fail in one statement.
bool Fail(RwStream* pStream, const char* pWhat)
{
    _rwStreamReportBadData(pStream, "RpSkinGeometryStreamRead", "%s", pWhat);
    return false;
}

bool ReadBytes(RwStream* pStream, void* pData, size_t nSize)
{
    // An empty list succeeds without touching the stream; its data pointer may be null.
    return nSize == 0 || RwStreamRead(pStream, pData, static_cast<uint32_t>(nSize)) == nSize;
}

// Indices and weights of every vertex; a weighed bone outside the skin fails.
bool ReadVertices(RwStream* pStream, RpSkin& skin, int32_t nVertices)
{
    // Each vertex takes 20 bytes, 4 of indices and 16 of weights, so 1000 vertices need 20000. The
    // check precedes the resizes, so a bad count does not decide how much memory is taken.
    if (!_rwStreamCountFits(pStream, nVertices, 4 + 16, "skinned vertex count"))
        return false;
    skin.vertexBoneIndices.resize(static_cast<size_t>(nVertices));
    skin.vertexBoneWeights.resize(static_cast<size_t>(nVertices));
    // All indices come first, then all weights. The weights are read in one go through the first
    // w0, so RwMatrixWeights must stay four floats without gaps.
    if (!ReadBytes(pStream, skin.vertexBoneIndices.data(), skin.vertexBoneIndices.size() * 4) ||
        (nVertices > 0 && RwStreamReadReal(pStream, &skin.vertexBoneWeights[0].w0, static_cast<uint32_t>(nVertices) * 16) ==
                              nullptr))
        return Fail(pStream, "cut vertex weights");
    for (size_t v = 0; v < skin.vertexBoneWeights.size(); ++v) {
        const float* pWeights = &skin.vertexBoneWeights[v].w0;
        for (int n = 0; n < rpSKINMAXWEIGHTS; ++n) {
            const uint32_t nBone = (skin.vertexBoneIndices[v] >> (8 * n)) & 0xFF;
            // In a skin of 20 bones, index 25 passes with weight 0 and fails with weight 0.5;
            // _rpSkinComputeVertices skips zero weights in the same way. An infinite or NaN weight
            // fails whatever its bone.
            if (!std::isfinite(pWeights[n]) || (pWeights[n] != 0.0f && nBone >= static_cast<uint32_t>(skin.numBones))) {
                _rwStreamReportBadData(pStream, "RpSkinGeometryStreamRead", "vertex %zu weighs bone %u of %d", v, nBone,
                                       skin.numBones);
                return false;
            }
        }
    }
    return true;
}

// Per bone the bytes to skip and its matrix.
bool ReadMatrices(RwStream* pStream, RpSkin& skin, uint32_t nSkip)
{
    // 64 bytes are the sixteen floats of a matrix; with the skipped bytes a bone takes 64, 68 or
    // 76, depending on the layout.
    if (!_rwStreamCountFits(pStream, skin.numBones, nSkip + 64, "bone count"))
        return false;
    skin.skinToBoneMatrices.resize(static_cast<size_t>(skin.numBones));
    for (RwMatrix& matrix : skin.skinToBoneMatrices) {
        float rows[16];
        if ((nSkip > 0 && RwStreamSkip(pStream, nSkip) == nullptr) ||
            RwStreamReadReal(pStream, rows, sizeof(rows)) == nullptr)
            return Fail(pStream, "cut bone matrices");
        // The stream holds four floats per row and only three are kept; rows[3], rows[7], rows[11]
        // and rows[15] are dropped.
        matrix.right = {rows[0], rows[1], rows[2]};
        matrix.up = {rows[4], rows[5], rows[6]};
        matrix.at = {rows[8], rows[9], rows[10]};
        matrix.pos = {rows[12], rows[13], rows[14]};
        // The members were written directly, so the matrix has to be told to bring its own
        // bookkeeping up to date.
        RwMatrixUpdate(&matrix);
    }
    return true;
}

bool ReadSplitData(RwStream* pStream, RpSkin& skin)
{
    int32_t split[3]; // bone limit, mesh count, run count
    if (RwStreamReadInt32(pStream, split, sizeof(split)) == nullptr)
        return Fail(pStream, "cut split data");
    skin.boneLimit = split[0];
    skin.numMeshes = split[1];
    skin.numRLE = split[2];
    // Without meshes no arrays follow the three words, and the run count is kept as read.
    if (skin.numMeshes <= 0)
        return true;
    // With 40 bones, 3 meshes and 10 runs the arrays take 20 + 40 + 6 = 66 bytes. The sum is made
    // in 64 bits so that large counts cannot overflow it, and a negative run count is refused
    // before it can lower the sum.
    if (skin.numRLE < 0 || !_rwStreamCountFits(pStream, skin.numMeshes, 2, "split mesh count") ||
        !_rwStreamCountFits(pStream, int64_t{skin.numRLE} * 2 + skin.numBones + int64_t{skin.numMeshes} * 2, 1,
                            "split data"))
        return false;
    skin.meshBoneRemapIndices.resize(static_cast<size_t>(skin.numBones));
    skin.meshBoneRLECount.resize(static_cast<size_t>(skin.numMeshes));
    skin.meshBoneRLE.resize(static_cast<size_t>(skin.numRLE));
    // The order is the stream's: one byte per bone, then two per mesh, then two per run.
    return ReadBytes(pStream, skin.meshBoneRemapIndices.data(), skin.meshBoneRemapIndices.size()) &&
           ReadBytes(pStream, skin.meshBoneRLECount.data(), skin.meshBoneRLECount.size() * 2) &&
           ReadBytes(pStream, skin.meshBoneRLE.data(), skin.meshBoneRLE.size() * 2);
}

void NormaliseWeights(RpSkin& skin)
{
    for (RwMatrixWeights& weights : skin.vertexBoneWeights) {
        const float fSum = weights.w0 + weights.w1 + weights.w2 + weights.w3;
        // Weights 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. A vertex whose weights sum to 0 is left
        // alone, which avoids a division by zero.
        if (fSum > 0.0f)
            weights = {weights.w0 / fSum, weights.w1 / fSum, weights.w2 / fSum, weights.w3 / fSum};
    }
}

RwStream* ReadGeometrySkin(RwStream* pStream, int32_t, void* pObject, int32_t, int32_t)
{
    auto* pGeometry = static_cast<RpGeometry*>(pObject);
    if (pGeometry->flags & rpGEOMETRYNATIVE) {
        Fail(pStream, "console-native skins cannot be drawn on this platform; export the model unprepared");
        return nullptr;
    }
    uint32_t nCounts;
    if (!ReadBytes(pStream, &nCounts, 4)) {
        Fail(pStream, "a cut skin");
        return nullptr;
    }
    // Holds the skin until it is complete: a failure on the way frees it and leaves the geometry's
    // present skin untouched.
    auto pSkin = std::make_unique<RpSkin>();
    // One byte per count, from the lowest: 0x00042A32 means 50 bones, 42 of them used, and at most
    // 4 weights per vertex.
    pSkin->numBones = static_cast<int32_t>(nCounts & 0xFF);
    pSkin->numUsedBones = static_cast<int32_t>((nCounts >> 8) & 0xFF);
    pSkin->maxWeightsPerVertex = static_cast<int32_t>((nCounts >> 16) & 0xFF);
    // Must be taken before the maximum is overwritten with 4 below, since the later steps choose
    // the layout by it.
    const bool bEarlier = pSkin->maxWeightsPerVertex == 0;
    if (bEarlier) {
        pSkin->numUsedBones = pSkin->numBones;
        pSkin->maxWeightsPerVertex = rpSKINMAXWEIGHTS;
        // The earlier layout has no list, so every bone counts as used: 3 bones give 0, 1, 2.
        for (int32_t i = 0; i < pSkin->numBones; ++i)
            pSkin->usedBones.push_back(static_cast<uint8_t>(i));
    } else {
        pSkin->usedBones.resize(static_cast<size_t>(pSkin->numUsedBones));
        if (!ReadBytes(pStream, pSkin->usedBones.data(), pSkin->usedBones.size())) {
            Fail(pStream, "a cut used-bone list");
            return nullptr;
        }
    }
    // The parts are read in stream order, and the first failure stops the rest. The vertex count
    // is not in the skin's data but comes from the geometry, which must have it by now.
    if (!ReadVertices(pStream, *pSkin, pGeometry->numVertices) || !ReadMatrices(pStream, *pSkin, bEarlier ? 4 : 0) ||
        (!bEarlier && !ReadSplitData(pStream, *pSkin)))
        return nullptr;
    if (bEarlier)
        NormaliseWeights(*pSkin);
    RpSkinGeometrySetSkin(pGeometry, pSkin.release());
    return pStream;
}

RwStream* ReadAtomicSkin(RwStream* pStream, int32_t nLength, void* pObject, int32_t, int32_t)
{
    RpGeometry* pGeometry = RpAtomicGetGeometry(static_cast<RpAtomic*>(pObject));
    if (pGeometry == nullptr) {
        Fail(pStream, "a skin on an atomic without geometry");
        return nullptr;
    }
    // The geometry's own skin wins. The atomic's copy is skipped by its full length, so that the
    // stream stands at its end as if it had been read.
    if (RpSkinGeometryGetSkin(pGeometry) != nullptr)
        return RwStreamSkip(pStream, static_cast<uint32_t>(nLength));
    int32_t header[2]; // bone count, a skipped word
    if (RwStreamReadInt32(pStream, header, sizeof(header)) == nullptr) {
        Fail(pStream, "a cut skin");
        return nullptr;
    }
    // Vertices name their bones in single bytes, and the used-bone list below stores bytes as
    // well.
    if (header[0] < 0 || header[0] > 0xFF) {
        _rwStreamReportBadData(pStream, "RpSkinAtomicStreamRead", "a skin of %d bones", header[0]);
        return nullptr;
    }
    auto pSkin = std::make_unique<RpSkin>();
    pSkin->numBones = pSkin->numUsedBones = header[0];
    pSkin->maxWeightsPerVertex = rpSKINMAXWEIGHTS;
    for (int32_t i = 0; i < pSkin->numBones; ++i)
        pSkin->usedBones.push_back(static_cast<uint8_t>(i));
    // This layout has 12 bytes to skip before each matrix and neither a used-bone list nor split
    // data.
    if (!ReadVertices(pStream, *pSkin, pGeometry->numVertices) || !ReadMatrices(pStream, *pSkin, 12))
        return nullptr;
    RpSkinGeometrySetSkin(pGeometry, pSkin.release());
    return pStream;
}

} // namespace

bool _rpSkinStreamRegister()
{
    // Only readers are given, no write or size callbacks, so skins are loaded but not saved
    // through these plug-ins.
    return RpGeometryRegisterPluginStream(rwID_SKINPLUGIN, ReadGeometrySkin, nullptr, nullptr) >= 0 &&
           RpAtomicRegisterPluginStream(rwID_SKINPLUGIN, ReadAtomicSkin, nullptr, nullptr) >= 0;
}
