#pragma once
// Shared pieces of the audio kit tests: sound files on a test drive and the kit's pool.
#include "OggWriter.h"

#include "Kits/Audio/MemoryPool.h"

#include "Support/TempDrive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace AudioTest {

// A sine tone file: nFrames at nRate, written to "Data/Sound/<name>" of the drive.
std::string WriteTone(const TestSupport::TempDrive& drive, const std::string& sName, int nChannels, int nRate,
                      int nFrames);

// A damaged tone file of nRate frames at nRate: a page of another stream lies before its last
// page, and a copy of that page cut after its header before the page itself. libvorbisfile's
// seek back to the start of such a file leaves libogg's stream state corrupt.
std::string WriteLastPageTwice(const TestSupport::TempDrive& drive, const std::string& sName, int nRate);

// A pool over memory of its own.
struct OwnedPool {
    explicit OwnedPool(size_t nBytes) : memory(nBytes) { pool.Assign(memory.data(), memory.size()); }
    std::vector<uint8_t> memory;
    AudioKit::MemoryPool pool;
};

} // namespace AudioTest
