/*
 * Hangs named arrays of integers, reals or strings on frames, geometries, materials, textures,
 * lights and cameras, through one owned list pointer in each object's plug-in data. Registration
 * gives all six kinds the same read, copy and destroy callbacks. The read callback fills a
 * complete list before it replaces the old one, so a failed read leaves the object's list as it
 * was. The getters find the list by plug-in offset, and the value getters answer 0 or null when an
 * index or a format does not fit.
 */
#include "Kits/RenderWare/RpUserData.h"

#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwStream.h"

#include <memory>

namespace {

struct UserDataData {
    RpUserDataList* pList; // owned; NULL without arrays
};

// Checks nothing: the offset must be a registered one and the object must exist. ListOf tests both
// first, while the callbacks use the offset they are handed.
UserDataData* DataAt(const void* pObject, int32_t nOffset)
{
    return reinterpret_cast<UserDataData*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(pObject)) + nOffset);
}

const RpUserDataList* ListOf(const void* pObject, const RwPluginRegistry& registry)
{
    const int32_t nOffset = _rwPluginRegistryGetPluginOffset(registry, rwID_USERDATAPLUGIN);
    // An unregistered plug-in, a missing object and an object without user data all look the same
    // to the caller: null.
    if (pObject == nullptr || nOffset < 0)
        return nullptr;
    return DataAt(pObject, nOffset)->pList;
}

void* Destruct(void* pObject, int32_t nOffset, int32_t)
{
    delete DataAt(pObject, nOffset)->pList;
    DataAt(pObject, nOffset)->pList = nullptr;
    return pObject;
}

void* Copy(void* pDst, const void* pSrc, int32_t nOffset, int32_t)
{
    const RpUserDataList* pFrom = DataAt(pSrc, nOffset)->pList;
    // Copies the whole list, since each object deletes its own. The destination's old pointer is
    // overwritten without a delete, so it must not own a list yet.
    DataAt(pDst, nOffset)->pList = pFrom != nullptr ? new RpUserDataList(*pFrom) : nullptr;
    return pDst;
}

RwStream* Read(RwStream* pStream, int32_t, void* pObject, int32_t nOffset, int32_t)
{
    auto pList = std::make_unique<RpUserDataList>();
    if (!_rpUserDataStreamRead(pStream, *pList))
        return nullptr;
    UserDataData* pData = DataAt(pObject, nOffset);
    // If the object already has a list, the later one replaces it.
    delete pData->pList;
    pData->pList = pList.release();
    return pStream;
}

bool ReadInt(RwStream* pStream, int32_t& nValue) { return RwStreamReadInt32(pStream, &nValue, 4) != nullptr; }

// A length and that many bytes; below 1, no bytes and no text.
bool ReadText(RwStream* pStream, std::optional<std::string>& text, const char* pWhat)
{
    int32_t nLength;
    if (!ReadInt(pStream, nLength))
        return false;
    // No text and empty text differ: length 0 leaves the optional unset, while length 1 with just
    // the zero gives an empty string. RpUserDataArrayGetString answers null for the first and ""
    // for the second.
    text.reset();
    if (nLength < 1)
        return true;
    if (!_rwStreamCountFits(pStream, nLength, 1, pWhat))
        return false;
    // The length counts the terminating zero and whatever follows it: 8 bytes holding "bone", a
    // zero and three more bytes end up as 4 characters.
    std::string sText(static_cast<size_t>(nLength), '\0');
    if (RwStreamRead(pStream, sText.data(), static_cast<uint32_t>(nLength)) != static_cast<uint32_t>(nLength))
        return false;
    // The writer's terminating zero is no part of the text.
    sText.resize(sText.find('\0') == std::string::npos ? sText.size() : sText.find('\0'));
    text = std::move(sText);
    return true;
}

bool ReadElements(RwStream* pStream, RpUserDataArray& array)
{
    const int32_t n = array.numElements;
    // Just the vector of the array's own format is filled; the other two stay empty, and the value
    // getters rely on that to refuse a wrong format.
    switch (array.format) {
    case rpINTUSERDATA:
        if (!_rwStreamCountFits(pStream, n, 4, "user-data element count"))
            return false;
        array.ints.resize(static_cast<size_t>(n));
        return n == 0 || RwStreamReadInt32(pStream, array.ints.data(), static_cast<uint32_t>(n) * 4) != nullptr;
    case rpREALUSERDATA:
        if (!_rwStreamCountFits(pStream, n, 4, "user-data element count"))
            return false;
        array.reals.resize(static_cast<size_t>(n));
        return n == 0 || RwStreamReadReal(pStream, array.reals.data(), static_cast<uint32_t>(n) * 4) != nullptr;
    case rpSTRINGUSERDATA:
        // Four bytes are the least a string can take, its length word; the characters are checked
        // string by string in ReadText.
        if (!_rwStreamCountFits(pStream, n, 4, "user-data element count"))
            return false;
        array.strings.resize(static_cast<size_t>(n));
        for (std::optional<std::string>& text : array.strings)
            if (!ReadText(pStream, text, "user-data string length"))
                return false;
        return true;
    // The size of an element is unknown here, so neither this array nor anything after it could be
    // read.
    default:
        _rwStreamReportBadData(pStream, "RpUserDataStreamRead", "user data of format %d",
                               static_cast<int32_t>(array.format));
        return false;
    }
}

template <class T>
const RpUserDataArray* Element(const RpUserDataArray* pArray, int32_t nIndex, const std::vector<T>& values)
{
    // The result serves as a yes or no. An integer asked of a string array finds ints empty and
    // fails for every index. Negative indices are tested first, as the cast would turn them into
    // huge ones.
    return nIndex >= 0 && static_cast<size_t>(nIndex) < values.size() ? pArray : nullptr;
}

} // namespace

const RpUserDataList* RwFrameGetUserData(const RwFrame* pFrame) { return ListOf(pFrame, _rwFrameGetPluginRegistry()); }
const RpUserDataList* RpGeometryGetUserData(const RpGeometry* pGeometry)
{
    return ListOf(pGeometry, _rpGeometryGetPluginRegistry());
}
const RpUserDataList* RpMaterialGetUserData(const RpMaterial* pMaterial)
{
    return ListOf(pMaterial, _rpMaterialGetPluginRegistry());
}
const RpUserDataList* RwTextureGetUserData(const RwTexture* pTexture)
{
    return ListOf(pTexture, _rwTextureGetPluginRegistry());
}
const RpUserDataList* RpLightGetUserData(const RpLight* pLight) { return ListOf(pLight, _rpLightGetPluginRegistry()); }
const RpUserDataList* RwCameraGetUserData(const RwCamera* pCamera) { return ListOf(pCamera, _rwCameraGetPluginRegistry()); }

// The pointer belongs to the array and is good only while the array lives with its name unchanged.
const char* RpUserDataArrayGetName(const RpUserDataArray* pArray) { return pArray->name.c_str(); }
RpUserDataFormat RpUserDataArrayGetFormat(const RpUserDataArray* pArray) { return pArray->format; }
int32_t RpUserDataArrayGetNumElements(const RpUserDataArray* pArray) { return pArray->numElements; }

int32_t RpUserDataArrayGetInt(const RpUserDataArray* pArray, int32_t nIndex)
{
    return Element(pArray, nIndex, pArray->ints) ? pArray->ints[static_cast<size_t>(nIndex)] : 0;
}

float RpUserDataArrayGetReal(const RpUserDataArray* pArray, int32_t nIndex)
{
    return Element(pArray, nIndex, pArray->reals) ? pArray->reals[static_cast<size_t>(nIndex)] : 0.0f;
}

const char* RpUserDataArrayGetString(const RpUserDataArray* pArray, int32_t nIndex)
{
    if (!Element(pArray, nIndex, pArray->strings))
        return nullptr;
    const std::optional<std::string>& text = pArray->strings[static_cast<size_t>(nIndex)];
    // Null also stands for an element stored without text, so it does not by itself mean a bad
    // index.
    return text ? text->c_str() : nullptr;
}

bool _rpUserDataStreamRead(RwStream* pStream, RpUserDataList& list)
{
    int32_t nArrays;
    // Twelve bytes are the least an array can take: the words for name length, format and element
    // count. Five arrays thus need at least 60 bytes.
    if (!ReadInt(pStream, nArrays) || !_rwStreamCountFits(pStream, nArrays, 12, "user-data array count"))
        return false;
    list.resize(static_cast<size_t>(nArrays));
    for (RpUserDataArray& array : list) {
        std::optional<std::string> name;
        int32_t nFormat;
        // Read in stream order: name, format, element count. The elements follow directly.
        if (!ReadText(pStream, name, "user-data name length") || !ReadInt(pStream, nFormat) ||
            !ReadInt(pStream, array.numElements)) {
            _rwStreamReportBadData(pStream, "RpUserDataStreamRead", "cut user data");
            return false;
        }
        // An array without a name gets an empty one, so RpUserDataArrayGetName has a string to
        // return in either case.
        array.name = name.value_or("");
        // The number is not checked here; ReadElements refuses a format it does not know.
        array.format = static_cast<RpUserDataFormat>(nFormat);
        if (!ReadElements(pStream, array)) {
            _rwStreamReportBadData(pStream, "RpUserDataStreamRead", "bad elements of user data \"%s\"",
                                   array.name.c_str());
            return false;
        }
    }
    return true;
}

bool _rpUserDataRegisterPlugins()
{
    using Register = int32_t (*)(int32_t, uint32_t, RwPluginObjectConstructor, RwPluginObjectDestructor,
                                 RwPluginObjectCopy);
    using RegisterStream = int32_t (*)(uint32_t, RwPluginDataChunkReadCallBack, RwPluginDataChunkWriteCallBack,
                                       RwPluginDataChunkGetSizeCallBack);
    // The registration calls of the six kinds share their signatures, so a further kind needs one
    // more row here and a getter like those above.
    const struct {
        Register pRegister;
        RegisterStream pRegisterStream;
    } kinds[] = {
        {RwFrameRegisterPlugin, RwFrameRegisterPluginStream},
        {RpGeometryRegisterPlugin, RpGeometryRegisterPluginStream},
        {RpMaterialRegisterPlugin, RpMaterialRegisterPluginStream},
        {RwTextureRegisterPlugin, RwTextureRegisterPluginStream},
        {RpLightRegisterPlugin, RpLightRegisterPluginStream},
        {RwCameraRegisterPlugin, RwCameraRegisterPluginStream},
    };
    // Each kind gets its data before its stream reader, which writes into that data. The first
    // refusal ends the loop, and kinds registered by then stay registered. No constructor is
    // given, so the list pointer relies on plug-in data starting zeroed.
    for (const auto& kind : kinds)
        if (kind.pRegister(sizeof(UserDataData), rwID_USERDATAPLUGIN, nullptr, Destruct, Copy) < 0 ||
            kind.pRegisterStream(rwID_USERDATAPLUGIN, Read, nullptr, nullptr) < 0)
            return false;
    return true;
}
