#include "SnapshotRoundTrip.h"

#include "TAV/Core/SnapshotReader.h"
#include "TAV/Core/SnapshotWriter.h"

#include <cstring>

namespace TestSupport {

bool SaveAndRestoreContext()
{
    std::vector<uint8_t> buffer(16384);
    TSnapshotWriter writer(buffer);
    if (!writer.Save(1u << CONTEXT_SNAPSHOT, nullptr))
        return false;
    buffer.resize(writer.GetSize());
    TSnapshotReader reader(buffer);
    return reader.Restore(nullptr);
}

void ReadWords(TInstance* pInstance, const std::vector<uint32_t>& aWords)
{
    std::vector<uint8_t> buffer(aWords.size() * sizeof(uint32_t));
    if (!aWords.empty())
        std::memcpy(buffer.data(), aWords.data(), buffer.size());
    TSnapshotReader reader(buffer);
    pInstance->ReadSnapshot(&reader);
}

} // namespace TestSupport
