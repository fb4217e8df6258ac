#pragma once
// TSoundMgrXBox: the console's sound manager. It starts the audio kit in a memory pool of its own
// when it is initialised and closes the kit, then frees the pool, when it is destroyed. When the
// kit cannot start (no sound device, no pool) the kit says so once and the game runs silent.
#include "TAV/Sound/SoundMgr.h"

#include <cstdint>
#include <memory>

class TSoundMgrXBox : public TSoundMgr {
    TAV_DECLARE_CLASS(TSoundMgrXBox);
    // Packages carry MemorySize after the base's values.
    TAV_DECLARE_FIELDS();

public:
    ~TSoundMgrXBox() override;

    // Starts the kit in its pool, once: initialised again, the manager keeps the running kit.
    void Initialize(bool bPropertiesRead) override;

    // Bytes of the kit's memory pool.
    int32_t GetMemorySize() const { return m_nMemorySize; }

private:
    void InitAudioKit();
    void ShutdownAudioKit();

    int32_t m_nMemorySize = 0x400000;
    std::unique_ptr<uint8_t[]> m_pBuff;
};
