// sound-level FILE RATE CHANNELS FROM_MS TO_MS: reads a recording of interleaved 32-bit float
// frames, as SDL's disk audio driver writes a float device's output, and prints its length in
// milliseconds and the root mean square of its samples from FROM_MS to TO_MS (cut at the
// recording's end) in thousandths of full scale: "10480 86". The sound test tells a silent part
// of a recorded run from one that plays. A sample that is not a finite value in -1..1 cannot come
// from the device's clipped float mix: the file is refused (exit status 1).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

int main(int nArgs, char** ppArgs)
{
    if (nArgs != 6) {
        std::fprintf(stderr, "usage: sound-level FILE RATE CHANNELS FROM_MS TO_MS\n");
        return 2;
    }
    const long nRate = std::atol(ppArgs[2]);
    const long nChannels = std::atol(ppArgs[3]);
    const long nFrom = std::atol(ppArgs[4]);
    const long nTo = std::atol(ppArgs[5]);
    if (nRate <= 0 || nChannels <= 0 || nFrom < 0 || nTo < nFrom) {
        std::fprintf(stderr, "sound-level: a rate, a channel count and a range FROM_MS <= TO_MS\n");
        return 2;
    }
    std::ifstream in(ppArgs[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", ppArgs[1]);
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t nFrameBytes = sizeof(float) * static_cast<size_t>(nChannels);
    const size_t nFrames = bytes.size() / nFrameBytes;
    std::vector<float> samples(nFrames * static_cast<size_t>(nChannels));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i]) || std::fabs(samples[i]) > 1.0f) {
            std::fprintf(stderr, "%s: sample %zu is %g, no float sample of a clipped mix\n", ppArgs[1], i,
                         static_cast<double>(samples[i]));
            return 1;
        }
    }
    const auto FrameAt = [&](long nMilliseconds) {
        size_t nFrame = static_cast<size_t>(nMilliseconds) * static_cast<size_t>(nRate) / 1000;
        return nFrame < nFrames ? nFrame : nFrames;
    };
    const size_t nFirst = FrameAt(nFrom) * static_cast<size_t>(nChannels);
    const size_t nEnd = FrameAt(nTo) * static_cast<size_t>(nChannels);
    double fSquares = 0;
    for (size_t i = nFirst; i < nEnd; ++i)
        fSquares += static_cast<double>(samples[i]) * samples[i];
    const double fRms = nEnd > nFirst ? std::sqrt(fSquares / static_cast<double>(nEnd - nFirst)) : 0.0;
    std::printf("%zu %ld\n", nFrames * 1000 / static_cast<size_t>(nRate), std::lround(fRms * 1000));
    return 0;
}
