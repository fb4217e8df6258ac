#pragma once
// Writes the graphics kit's chunked streams into memory: chunks opened and closed like brackets
// (each header's length is filled in when its chunk closes), values little-endian, every header
// stamped with the writer's version and build 0xFFFF. The game only reads these streams; the
// tools and tests write them with this.
#include "Kits/RenderWare/RwPlugin.h"
#include "Kits/RenderWare/RwStream.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class ChunkWriter {
public:
    explicit ChunkWriter(uint32_t nVersion = rwLIBRARYCURRENTVERSION) : m_nVersion(nVersion) {}

    void Begin(uint32_t nType);
    void End();
    void Int32(int32_t nValue);
    void UInt32(uint32_t nValue);
    void Real(float fValue);
    void Bytes(const void* pData, size_t nSize);
    // A string chunk: the text, its zero and filler to (length + 4) rounded down to 4.
    void String(std::string_view sText);
    // The object's extension chunk, written by its kind's plug-ins and then by the caller's
    // function, which may add sub-chunks of plug-ins that this program lacks. False when a
    // plug-in fails.
    using SubChunks = std::function<void(ChunkWriter&)>;
    bool Extension(const RwPluginRegistry& registry, const void* pObject, const SubChunks& fnMore = {});

    uint32_t Version() const { return m_nVersion; }
    // The bytes written so far; chunks still open have no length yet.
    const std::vector<uint8_t>& Data() const { return m_Data; }

private:
    uint32_t m_nVersion;
    std::vector<uint8_t> m_Data;
    std::vector<size_t> m_OpenChunks; // offsets of the open chunks' headers
};
