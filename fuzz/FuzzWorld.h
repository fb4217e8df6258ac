#pragma once
// The object model that a fuzz target reads into: every class of the program registered, the
// global instances made, and the framework quiet, since bad input makes it report and assert
// at every turn (assertions carry on, as in the game).
#include "TAV/Core/Stream.h"

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// Once per process: registers the classes and silences debug output and assertion traps. A
// drive folder, when given, becomes "D:\" behind the game's path resolver, so that the files an
// input names (textures, models, sounds, curves) are read as the game reads them.
void InitializeWorld(const char* pDriveFolder = nullptr);

// The global instances of every context, for one input; destroyed again, with all that the
// input made, when it goes.
class TWorld {
public:
    TWorld();
    ~TWorld();
    TWorld(const TWorld&) = delete;
    TWorld& operator=(const TWorld&) = delete;
};

// Bytes in memory as an input file, handed out in the sizes asked for; errors are dropped.
class TBytesInputStream : public IInputStream {
public:
    TBytesInputStream(const uint8_t* pData, size_t nSize, const char* pName)
        : m_pData(pData), m_nLeft(nSize), m_pName(pName)
    {
    }

    const char* GetName() const override { return m_pName; }
    bool Error(const char*) override { return false; }
    uint32_t Read(void* pBuffer, uint32_t nSize) override;

private:
    const uint8_t* m_pData;
    size_t m_nLeft;
    const char* m_pName;
};

} // namespace Fuzz
