// A streamed sound's loop restarts on the mixer's thread, inside the refill of its ring: the cost
// of a restart (the decoder back at the first frame and its first packet decoded) against the
// decoding of a packet further on, and the refill of the ring by a loop far shorter than the ring
// (a hundred frames: some 160 restarts a refill) against its refill by six seconds of music. The
// program ends with the ratios of the two pairs. A restart that opened the decoder afresh cost
// some 30 packets' decoding, and the short loop's refill some 180 times the music's.
#include "Kits/Audio/MemoryPool.h"
#include "Kits/Audio/Stream.h"
#include "Kits/Audio/VorbisFile.h"
#include "OggWriter.h"
#include "Platform/Files/Drive.h"
#include "Ratios.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr size_t PACKET_FRAMES = 1024;
constexpr const char* MUSIC = "D:\\Music.ogg";
constexpr const char* SHORT_LOOP = "D:\\ShortLoop.ogg";

// A drive folder holding the two sounds, removed at the end of the program.
class SoundDrive {
public:
    SoundDrive()
    {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "dravelin-bench-stream-XXXXXX").string();
        if (mkdtemp(sTemplate.data()) == nullptr)
            std::abort();
        m_Folder = sTemplate;
        Write("Music.ogg", SoundTools::SineFrames(2, RATE, 6 * RATE, 440.0, 0.5), 2);
        Write("ShortLoop.ogg", SoundTools::SineFrames(1, RATE, 100, 440.0, 0.5), 1);
        Platform::SetDriveFolder(m_Folder.string());
    }
    ~SoundDrive() { std::filesystem::remove_all(m_Folder); }
    SoundDrive(const SoundDrive&) = delete;
    SoundDrive& operator=(const SoundDrive&) = delete;

private:
    void Write(const char* pName, const std::vector<int16_t>& frames, int nChannels) const
    {
        std::ofstream(m_Folder / pName, std::ios::binary) << SoundTools::EncodeOggVorbis(frames, nChannels, RATE);
    }

    std::filesystem::path m_Folder;
};

const SoundDrive& Drive()
{
    static const SoundDrive s_Drive;
    return s_Drive;
}

// A packet's worth of frames from the music, rewinding first when bRewind (or at its end).
void DecodeMusicPacket(benchmark::State& state, bool bRewind)
{
    Drive();
    AudioKit::VorbisFile file;
    std::string sError;
    if (!file.Open(MUSIC, sError)) {
        state.SkipWithError(sError.c_str());
        return;
    }
    std::vector<int16_t> frames(PACKET_FRAMES * 2);
    for (auto _ : state) {
        if (bRewind && !file.Rewind())
            state.SkipWithError("the rewind failed");
        if (file.Read(frames.data(), PACKET_FRAMES) <= 0)
            file.Rewind();
        benchmark::DoNotOptimize(frames.data());
    }
}
BENCHMARK_CAPTURE(DecodeMusicPacket, AfterARewind, true)->Name("BM_RewindAndDecode")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodeMusicPacket, FurtherOn, false)->Name("BM_DecodeFurtherOn")->Unit(benchmark::kMicrosecond);

// A whole ring refilled by a looping stream of the sound, as the mixer refills it.
void RefillRing(benchmark::State& state, const char* pPath)
{
    Drive();
    std::vector<uint8_t> memory(1 << 20);
    AudioKit::MemoryPool pool;
    pool.Assign(memory.data(), memory.size());
    AudioKit::Stream* pStream = AudioKit::Stream::Open(pool, pPath, AudioKit::AUDIO_MODE_LOOP_ON);
    if (pStream == nullptr) {
        state.SkipWithError("the stream does not open");
        return;
    }
    for (auto _ : state) {
        pStream->Consume(std::numeric_limits<uint64_t>::max());
        pStream->Refill();
    }
    AudioKit::Stream::Destroy(pool, pStream);
}
BENCHMARK_CAPTURE(RefillRing, ShortLoop, SHORT_LOOP)->Name("BM_RefillByAShortLoop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RefillRing, Music, MUSIC)->Name("BM_RefillByMusic")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrint(argc, argv,
                                    {{"rewind and decode / decode further on", "BM_RewindAndDecode", "BM_DecodeFurtherOn",
                                      "<= 3"},
                                     {"ring refill: short loop / music", "BM_RefillByAShortLoop", "BM_RefillByMusic",
                                      "<= 10"}});
}
