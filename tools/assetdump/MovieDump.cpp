#include "MovieDump.h"

#include "MovieProbe.h"

#include "Platform/Movies/MovieDecoder.h"
#include "Platform/System/DebugOutput.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdarg>
#include <vector>

namespace {

// The first fault told while a movie is read: a line of the decoder on the debugger output, or
// an error of FFmpeg's.
std::string g_sFault;

void RecordDecoderLine(const char* pText)
{
    if (!g_sFault.empty())
        return;
    g_sFault = pText;
    while (!g_sFault.empty() && g_sFault.back() == '\n')
        g_sFault.pop_back();
}

void RecordLibraryMessage(void* pObject, int nLevel, const char* pFormat, va_list arguments)
{
    if (nLevel > AV_LOG_ERROR || !g_sFault.empty())
        return;
    char aText[512];
    std::vsnprintf(aText, sizeof(aText), pFormat, arguments);
    const AVClass* pClass = pObject != nullptr ? *static_cast<AVClass**>(pObject) : nullptr;
    g_sFault = pClass != nullptr ? std::string("[") + pClass->item_name(pObject) + "] " + aText : aText;
    while (!g_sFault.empty() && g_sFault.back() == '\n')
        g_sFault.pop_back();
}

// Takes the decoder's lines and FFmpeg's messages while a movie is read; puts back what was
// there before.
class FaultCapture {
public:
    FaultCapture() : m_pPreviousHook(Platform::SetDebugOutputHook(RecordDecoderLine))
    {
        g_sFault.clear();
        av_log_set_callback(RecordLibraryMessage);
    }
    ~FaultCapture()
    {
        av_log_set_callback(av_log_default_callback);
        Platform::SetDebugOutputHook(m_pPreviousHook);
    }
    FaultCapture(const FaultCapture&) = delete;
    FaultCapture& operator=(const FaultCapture&) = delete;

    // The fault, without the decoder's "Movie NAME: " before it.
    static std::string Fault(const char* pName)
    {
        const std::string sPrefix = std::string("Movie ") + pName + ": ";
        return g_sFault.starts_with(sPrefix) ? g_sFault.substr(sPrefix.size()) : g_sFault;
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
    uint64_t nPicturesAtFault = 0;
    bool bFault = false;
};

// Steps the decoder as the game's movie player does, offering a picture and a sound packet each
// time, until the movie ends.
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
        if (!movie.bFault && !g_sFault.empty()) {
            movie.bFault = true;
            movie.nPicturesAtFault = movie.nPictures;
        }
        if (nResult != Platform::MOVIE_OK || (nPictureBytes == 0 && nSoundBytes == 0)) {
            if (g_sFault.empty()) {
                char aText[64];
                std::snprintf(aText, sizeof(aText), "the decoder stops, answering 0x%08x", nResult);
                g_sFault = aText;
            }
            movie.bFault = true;
            break;
        }
    }
    return movie;
}

} // namespace

int DumpMovie(const char* pPath, std::span<const uint8_t> file, const std::string& sContainer, std::FILE* pOut,
              std::FILE* pErrors)
{
    FaultCapture capture;
    MovieFacts facts;
    std::string sProbeError;
    const bool bProbed = ProbeMovie(file, facts, sProbeError);
    g_sFault.clear(); // the decoder tells its own faults
    Platform::MovieDecoder* pDecoder = nullptr;
    if (Platform::MovieDecoderCreateFromMemory(file, pPath, &pDecoder) != Platform::MOVIE_OK) {
        const std::string sFault = FaultCapture::Fault(pPath);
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
    std::fprintf(pOut, "  the game's movie decoder: %llu pictures of %u x %u, %s",
                 static_cast<unsigned long long>(movie.nPictures), info.nWidth, info.nHeight,
                 Seconds(fPictureSeconds).c_str());
    if (movie.nSoundBytes > 0)
        std::fprintf(pOut, "; sound at %u Hz, %s\n", sound.nSamplesPerSec,
                     Seconds(static_cast<double>(movie.nSoundBytes) / sound.nBlockAlign / sound.nSamplesPerSec).c_str());
    else
        std::fprintf(pOut, "; no sound\n");
    if (!movie.bFault)
        return 0;
    std::fprintf(pErrors, "%s: the game's movie decoder reports, after %llu pictures: %s\n", pPath,
                 static_cast<unsigned long long>(movie.nPicturesAtFault), FaultCapture::Fault(pPath).c_str());
    return 1;
}
