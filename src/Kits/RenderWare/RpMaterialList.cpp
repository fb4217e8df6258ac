/*
 * Fills and empties a list of materials in which every entry owns one reference, even where
 * several entries name the same material. The stream holds a struct with a count and one number
 * per entry, followed by chunks for the new materials only. A negative number takes the next
 * material chunk; any other is the index of an earlier entry to share. Entries 0 and up thus keep
 * the order of the file, which index users rely on.
 */
#include "Kits/RenderWare/RpMaterialList.h"

#include "Kits/RenderWare/RwStream.h"

#include <cstring>

void _rpMaterialListDeinitialize(RpMaterialList* pList)
{
    // A material shared by two entries is dropped twice here, matching its two references.
    for (RpMaterial* pMaterial : pList->materials)
        RpMaterialDestroy(pMaterial);
    pList->materials.clear();
}

int32_t _rpMaterialListAppendMaterial(RpMaterialList* pList, RpMaterial* pMaterial)
{
    pList->materials.push_back(RpMaterialAddRef(pMaterial));
    return static_cast<int32_t>(pList->materials.size()) - 1;
}

bool _rpMaterialListStreamRead(RwStream* pStream, RpMaterialList* pList)
{
    RwStreamChunkScope chunk(pStream);
    uint32_t nLength;
    int32_t nCount;
    if (!RwStreamFindChunk(pStream, rwID_STRUCT, &nLength, nullptr)) {
        _rwStreamReportBadData(pStream, "_rpMaterialListStreamRead", "no material list struct");
        return false;
    }
    // The length is tested first so that subtracting the count's 4 bytes cannot wrap. The product
    // is taken in 64 bits: a count of 0x40000000 would give 0 in 32 bits and pass with a length of
    // 4. Three entries need exactly 16 bytes.
    if (nLength < sizeof(nCount) || RwStreamReadInt32(pStream, &nCount, sizeof(nCount)) == nullptr || nCount < 0 ||
        nLength - sizeof(nCount) != static_cast<uint64_t>(nCount) * sizeof(int32_t)) {
        _rwStreamReportBadData(pStream, "_rpMaterialListStreamRead",
                               "a material list struct of %u bytes does not hold its count", nLength);
        return false;
    }
    // The entries are taken in place: the struct's length was checked to hold them, and the
    // stream's bytes stay where they are while the materials after them are read.
    size_t nLeft = 0;
    const uint8_t* pEntries = _rwStreamPeek(pStream, &nLeft);
    // Moves past the entries to the first material chunk; pEntries was taken before and still
    // points at the numbers.
    if (RwStreamSkip(pStream, static_cast<uint32_t>(nCount) * sizeof(int32_t)) == nullptr)
        return false;
    pList->materials.reserve(static_cast<size_t>(nCount));
    for (int32_t i = 0; i < nCount; ++i) {
        int32_t nEntry;
        // Copied bytewise because the stream's position need not be aligned for an int32_t.
        std::memcpy(&nEntry, pEntries + size_t{sizeof(nEntry)} * static_cast<size_t>(i), sizeof(nEntry));
        if (nEntry >= 0) {
            // Entries -1, 0, -1 read two chunks A and B and give the list A, A, B. An entry that
            // names itself or a later one fails, since the list is only as long as the entries
            // done so far.
            if (static_cast<size_t>(nEntry) >= pList->materials.size()) {
                _rwStreamReportBadData(pStream, "_rpMaterialListStreamRead",
                                       "entry %zu reuses entry %d, which is not an earlier one",
                                       pList->materials.size(), nEntry);
                return false;
            }
            _rpMaterialListAppendMaterial(pList, pList->materials[static_cast<size_t>(nEntry)]);
            continue;
        }
        if (!RwStreamFindChunk(pStream, rwID_MATERIAL, nullptr, nullptr)) {
            _rwStreamReportBadData(pStream, "_rpMaterialListStreamRead", "no material chunk for entry %zu",
                                   pList->materials.size());
            return false;
        }
        RpMaterial* pMaterial = RpMaterialStreamRead(pStream);
        if (pMaterial == nullptr)
            return false;
        // No reference is added: the one from the read passes to the list.
        pList->materials.push_back(pMaterial);
    }
    return chunk.Leave();
}
