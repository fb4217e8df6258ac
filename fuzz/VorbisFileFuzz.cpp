// The audio kit's Ogg Vorbis reader on any input: the bytes become a sound file on a drive of
// the target's own, which is opened and decoded to its end, rewound and decoded again, loaded
// whole into a sound memory pool and opened as a stream whose ring is read through.
#include "Kits/Audio/MemoryPool.h"
#include "Kits/Audio/Sample.h"
#include "Kits/Audio/Stream.h"
#include "Kits/Audio/VorbisFile.h"
#include "Platform/Files/Drive.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* SOUND_PATH = "D:\\Fuzz.ogg";
constexpr size_t POOL_BYTES = 8u << 20;
constexpr uint64_t MAX_FRAMES = 4u << 20; // enough for every seed; keeps each run short

void RemoveDriveFolder();

// A drive folder of the target's own, removed when the process ends.
const std::string& DriveFolder()
{
    static const std::string s_sFolder = [] {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "dravelin-fuzz-ogg-XXXXXX").string();
        if (mkdtemp(sTemplate.data()) == nullptr)
            std::abort();
        return sTemplate;
    }();
    // Registered once the folder's name exists, so that it runs before the name is destroyed.
    static const bool s_bRemovedAtExit = std::atexit(RemoveDriveFolder) == 0;
    (void)s_bRemovedAtExit;
    return s_sFolder;
}

void RemoveDriveFolder()
{
    std::error_code error;
    std::filesystem::remove_all(DriveFolder(), error);
}

void DecodeThrough(AudioKit::VorbisFile& file)
{
    std::vector<int16_t> frames(4096 * 2);
    uint64_t nTotal = 0;
    for (long nRead; nTotal < MAX_FRAMES && (nRead = file.Read(frames.data(), 4096)) > 0;)
        nTotal += static_cast<uint64_t>(nRead);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    Platform::SetDriveFolder(DriveFolder());
    FILE* pFile = std::fopen((DriveFolder() + "/Fuzz.ogg").c_str(), "wb");
    if (pFile == nullptr)
        return 0;
    if (nSize > 0)
        std::fwrite(pData, 1, nSize, pFile);
    std::fclose(pFile);

    {
        AudioKit::VorbisFile file;
        std::string sError;
        if (file.Open(SOUND_PATH, sError)) {
            DecodeThrough(file);
            if (file.Rewind())
                DecodeThrough(file);
        }
    }

    static std::vector<uint8_t> s_Memory(POOL_BYTES);
    AudioKit::MemoryPool pool;
    pool.Assign(s_Memory.data(), s_Memory.size());
    const uint32_t nMode = AudioKit::AUDIO_MODE_LOOP_ON | AudioKit::AUDIO_MODE_3D;
    if (AudioKit::Sample* pSample = AudioKit::DecodeSample(pool, SOUND_PATH, nMode))
        AudioKit::DestroySample(pool, pSample);
    if (AudioKit::Stream* pStream = AudioKit::Stream::Open(pool, SOUND_PATH, nMode)) {
        float fLeft = 0.0f, fRight = 0.0f;
        for (uint64_t nFrame = 0; nFrame < 4 * AudioKit::Stream::RING_FRAMES; ++nFrame) {
            AudioKit::EFrameState eState = pStream->ReadFrame(nFrame, fLeft, fRight);
            if (eState == AudioKit::EFrameState::END)
                break;
            if (eState == AudioKit::EFrameState::WAIT) {
                pStream->Consume(nFrame);
                pStream->Refill();
                if (pStream->ReadFrame(nFrame, fLeft, fRight) == AudioKit::EFrameState::WAIT)
                    break;
            }
        }
        AudioKit::Stream::Destroy(pool, pStream);
    }
    return 0;
}
