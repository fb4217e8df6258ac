// The movie reader over any bytes: opened as a movie file from memory and decoded to its end,
// pictures and sound alike, stepped as the movie steps it (a picture packet until a picture is
// handed out, then only when the decoder asks for one, so that sound after the last picture is
// read too). A damaged file must be refused or end early, never crash or leak.
#include "Platform/Movies/MovieDecoder.h"
#include "Platform/System/DebugOutput.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The decoder's messages are expected here; the fuzzer's own output stays readable.
void Silence(const char*) {}

// A damaged file could hold hours of pictures; the first steps find what the reader gets wrong.
constexpr int MAX_STEPS = 2000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    Platform::DebugOutputHook pPrevious = Platform::SetDebugOutputHook(Silence);
    Platform::MovieDecoder* pDecoder = nullptr;
    if (Platform::MovieDecoderCreateFromMemory({pData, nSize}, "fuzz input", &pDecoder) == Platform::MOVIE_OK) {
        Platform::MovieVideoInfo info;
        Platform::MovieDecoderGetVideoInfo(pDecoder, info);
        std::vector<uint8_t> picture(static_cast<size_t>(info.nWidth) * info.nHeight * 2);
        std::vector<uint8_t> sound(8192);
        uint32_t nPictureSize = 0;
        uint32_t nSoundSize = 0;
        Platform::MediaPacket video{picture.data(), static_cast<uint32_t>(picture.size()), &nPictureSize};
        Platform::MediaPacket audio{sound.data(), static_cast<uint32_t>(sound.size()), &nSoundSize};
        bool bOffer = true;
        for (int i = 0; i < MAX_STEPS; ++i) {
            uint32_t nAnswer = Platform::MovieDecoderDecode(pDecoder, bOffer ? &video : nullptr, &audio);
            if (nAnswer == Platform::MOVIE_NEED_PICTURE && !bOffer) {
                bOffer = true;
                continue;
            }
            if (nAnswer != Platform::MOVIE_OK)
                break;
            bOffer = bOffer && nPictureSize == 0;
        }
        Platform::MovieDecoderRelease(pDecoder);
    }
    Platform::SetDebugOutputHook(pPrevious);
    return 0;
}
