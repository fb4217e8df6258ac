#include "MovieDump.h"

#include "MovieProbe.h"

#include "Platform/Movies/MovieDecoder.h"
#include "Platform/System/DebugOutput.h"

#include <algorithm>
#include <vector>

namespace {

// The lines the game's movie decoder writes while a movie is read, its own and those of the
// decoding library, which reach it through the decoder (LibraryLog.h).
std::vector<std::string> g_Lines;

void RecordDecoderLine(const char* pText)
{
    std::string sLine = pText;
    while (!sLine.empty() && sLine.back() == '\n')
        sLine.pop_back();
    g_Lines.push_back(sLine);
}

// Takes the decoder's lines while a movie is read; puts back what was there before.
class LineCapture {
public:
    LineCapture() : m_pPreviousHook(Platform::SetDebugOutputHook(RecordDecoderLine)) { g_Lines.clear(); }
    ~LineCapture() { Platform::SetDebugOutputHook(m_pPreviousHook); }
    LineCapture(const LineCapture&) = delete;
    LineCapture& operator=(const LineCapture&) = delete;

    // The lines so far, without the decoder's "Movie NAME: " before them.
    static std::vector<std::string> Lines(const char* pName)
    {
        const std::string sPrefix = std::string("Movie ") + pName + ": ";
        std::vector<std::string> lines;
        for (const std::string& sLine : g_Lines)
            lines.push_back(sLine.starts_with(sPrefix) ? sLine.substr(sPrefix.size()) : sLine);
        return lines;
    }

private:
    Platform::DebugOutputHook m_pPreviousHook;
};

std::string Seconds(double fSeconds)
{
    char aText[32];
    std::snprintf(aText, sizeof(aText), "%.2f s", fSeconds);
    return aText;
}

std::string FirstBytes(std::span<const uint8_t> file)
{
    std::string sText;
    char aByte[4];
    for (size_t i = 0; i < std::min<size_t>(file.size(), 8); ++i) {
        std::snprintf(aByte, sizeof(aByte), i == 0 ? "%02x" : " %02x", file[i]);
        sText += aByte;
    }
    return sText;
}

void PrintFacts(const std::string& sContainer, const MovieFacts& facts, std::FILE* pOut)
{
    std::fprintf(pOut, "  movie: %s", sContainer.c_str());
    if (facts.fSeconds > 0)
        std::fprintf(pOut, ", %s", Seconds(facts.fSeconds).c_str());
    std::fprintf(pOut, "\n  pictures: %s, %u x %u", facts.sPictureCodec.c_str(), facts.nWidth, facts.nHeight);
    if (!facts.sPixelFormat.empty())
        std::fprintf(pOut, ", %s", facts.sPixelFormat.c_str());
    if (facts.fPicturesPerSecond > 0)
        std::fprintf(pOut, ", %.3g a second", facts.fPicturesPerSecond);
    if (facts.nRotation != 0)
        std::fprintf(pOut, ", shown turned %d degrees anticlockwise", facts.nRotation);
    if (facts.nPictures > 0)
        std::fprintf(pOut, ", %lld by the container's count", static_cast<long long>(facts.nPictures));
    if (facts.sSoundCodec.empty())
        std::fprintf(pOut, "\n  sound: none\n");
    else
        std::fprintf(pOut, "\n  sound: %s, %u Hz, %u %s\n", facts.sSoundCodec.c_str(), facts.nSoundRate,
                     facts.nSoundChannels, facts.nSoundChannels == 1 ? "channel" : "channels");
}

struct DecodedMovie {
    uint64_t nPictures = 0;
    int64_t nLastPictureTime = 0; // 100-ns units
    uint64_t nSoundBytes = 0;
    std::string sFault; // the decoder's own words, "" without a fault
};

// Steps the decoder as the game's movie player does, offering a picture and a sound packet each
// time, until the movie ends. The verdict is the decoder's: what the game counts as damage.
DecodedMovie DecodeThrough(Platform::MovieDecoder* pDecoder, const Platform::MovieVideoInfo& info)
{
    std::vector<uint8_t> picture(size_t{info.nWidth} * info.nHeight * 2);
    std::vector<uint8_t> sound(1 << 16);
    uint32_t nPictureBytes = 0;
    uint32_t nSoundBytes = 0;
    int64_t nPictureTime = 0;
    const Platform::MediaPacket video{picture.data(), static_cast<uint32_t>(picture.size()), &nPictureBytes, nullptr,
                                      &nPictureTime};
    const Platform::MediaPacket audio{sound.data(), static_cast<uint32_t>(sound.size()), &nSoundBytes, nullptr,
                                      nullptr};
    DecodedMovie movie;
    for (;;) {
        const uint32_t nResult = Platform::MovieDecoderDecode(pDecoder, &video, &audio);
        if (nResult == Platform::MOVIE_END)
            break;
        if (nPictureBytes > 0) {
            ++movie.nPictures;
            movie.nLastPictureTime = nPictureTime;
        }
        movie.nSoundBytes += nSoundBytes;
        if (nResult != Platform::MOVIE_OK || (nPictureBytes == 0 && nSoundBytes == 0)) {
            char aText[64];
            std::snprintf(aText, sizeof(aText), "the decoder stops, answering 0x%08x", nResult);
            movie.sFault = aText;
            break;
        }
    }
    const std::string sFault = Platform::MovieDecoderGetFault(pDecoder);
    if (!sFault.empty())
        movie.sFault = sFault;
    return movie;
}

const char* Pictures(uint64_t nCount) { return nCount == 1 ? "picture" : "pictures"; }

} // namespace

int DumpMovie(const char* pPath, std::span<const uint8_t> file, const std::string& sContainer, std::FILE* pOut,
              std::FILE* pErrors)
{
    LineCapture capture;
    MovieFacts facts;
    std::string sProbeError;
    const bool bProbed = ProbeMovie(file, facts, sProbeError, pPath);
    g_Lines.clear(); // the decoder meets the same messages and tells its own
    Platform::MovieDecoder* pDecoder = nullptr;
    if (Platform::MovieDecoderCreateFromMemory(file, pPath, &pDecoder) != Platform::MOVIE_OK) {
        // The decoder's refusal is the last thing it says.
        const std::vector<std::string> lines = LineCapture::Lines(pPath);
        const std::string sFault = lines.empty() ? "" : lines.back();
        if (sContainer.empty()) {
            // No mark said movie: the file is none of the game's.
            const std::string sWhat = bProbed ? "a file of " + facts.sContainer + ", which the movie decoder refuses: " + sFault
                                              : "it begins with the bytes " + FirstBytes(file) +
                                                    ", the start of no model, texture, image, sound or movie";
            std::fprintf(pErrors, "%s: not a file the game reads (%s)\n", pPath, sWhat.c_str());
            return 1;
        }
        std::fprintf(pOut, "%s\n  movie: %s\n", pPath, sContainer.c_str());
        std::fprintf(pErrors, "%s: the game's movie decoder refuses it: %s\n", pPath, sFault.c_str());
        return 1;
    }
    std::fprintf(pOut, "%s\n", pPath);
    PrintFacts(sContainer.empty() ? facts.sContainer : sContainer, facts, pOut);
    Platform::MovieVideoInfo info;
    Platform::MovieDecoderGetVideoInfo(pDecoder, info);
    Platform::WaveFormat sound;
    Platform::MovieDecoderGetAudioFormat(pDecoder, sound);
    const DecodedMovie movie = DecodeThrough(pDecoder, info);
    Platform::MovieDecoderRelease(pDecoder);
    // The last picture shows for one picture's time.
    const double fPictureSeconds =
        static_cast<double>(movie.nLastPictureTime) / 1e7 +
        (facts.fPicturesPerSecond > 0 && movie.nPictures > 0 ? 1 / facts.fPicturesPerSecond : 0);
    std::fprintf(pOut, "  the game's movie decoder: %llu %s of %u x %u, %s",
                 static_cast<unsigned long long>(movie.nPictures), Pictures(movie.nPictures), info.nWidth,
                 info.nHeight, Seconds(fPictureSeconds).c_str());
    if (movie.nSoundBytes > 0) {
        // The game holds the last picture while the sound plays on.
        const double fSoundSeconds = static_cast<double>(movie.nSoundBytes) / sound.nBlockAlign / sound.nSamplesPerSec;
        std::fprintf(pOut, "; sound at %u Hz, %s; the movie lasts %s\n", sound.nSamplesPerSec,
                     Seconds(fSoundSeconds).c_str(), Seconds(std::max(fPictureSeconds, fSoundSeconds)).c_str());
    } else {
        std::fprintf(pOut, "; no sound\n");
    }
    // What the decoder and the library said on the way, as the game's output shows it; the fault
    // comes once, as the verdict.
    for (const std::string& sLine : LineCapture::Lines(pPath)) {
        if (sLine != movie.sFault)
            std::fprintf(pOut, "  the decoder says: %s\n", sLine.c_str());
    }
    if (movie.sFault.empty())
        return 0;
    std::fprintf(pErrors, "%s: the game's movie decoder reports: %s\n", pPath, movie.sFault.c_str());
    return 1;
}
