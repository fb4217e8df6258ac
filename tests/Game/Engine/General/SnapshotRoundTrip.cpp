/*
 * Saves one context into a byte buffer and restores it from there, or feeds given bytes to one
 * instance's snapshot reader.
 */
#include "SnapshotRoundTrip.h"

#include "TAV/Core/SnapshotReader.h"
#include "TAV/Core/SnapshotWriter.h"


namespace TestSupport {

bool SaveAndRestoreContext()
{
    std::vector<uint8_t> buffer(16384);
    TSnapshotWriter writer(buffer);
    if (!writer.Save(1u << CONTEXT_SNAPSHOT, nullptr))
        return false;
    // Cut to the bytes written, so the reader's end is the snapshot's end.
    buffer.resize(writer.GetSize());
    TSnapshotReader reader(buffer);
    return reader.Restore(nullptr);
}

void ReadBytes(TInstance* pInstance, const std::vector<uint8_t>& aBytes)
{
    std::vector<uint8_t> buffer = aBytes;
    TSnapshotReader reader(buffer);
    pInstance->ReadSnapshot(&reader);
}

} // namespace TestSupport
