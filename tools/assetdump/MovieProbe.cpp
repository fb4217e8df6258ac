#include "MovieProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>

namespace {

struct MemorySource {
    std::span<const uint8_t> bytes;
    size_t nPosition = 0;
};

int ReadMemory(void* pOpaque, uint8_t* pBuffer, int nSize)
{
    auto* pSource = static_cast<MemorySource*>(pOpaque);
    const size_t nRead = std::min(pSource->bytes.size() - pSource->nPosition, static_cast<size_t>(nSize));
    if (nRead == 0)
        return AVERROR_EOF;
    std::memcpy(pBuffer, pSource->bytes.data() + pSource->nPosition, nRead);
    pSource->nPosition += nRead;
    return static_cast<int>(nRead);
}

int64_t SeekMemory(void* pOpaque, int64_t nOffset, int nWhence)
{
    auto* pSource = static_cast<MemorySource*>(pOpaque);
    const auto nSize = static_cast<int64_t>(pSource->bytes.size());
    if (nWhence & AVSEEK_SIZE)
        return nSize;
    const int64_t nTarget = (nWhence & 3) == SEEK_CUR   ? static_cast<int64_t>(pSource->nPosition) + nOffset
                            : (nWhence & 3) == SEEK_END ? nSize + nOffset
                                                        : nOffset;
    if (nTarget < 0 || nTarget > nSize)
        return -1;
    pSource->nPosition = static_cast<size_t>(nTarget);
    return nTarget;
}

// A movie is read from its own bytes only, as the game's decoder reads it.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

std::string ErrorText(int nError)
{
    char aText[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(nError, aText, sizeof(aText));
    return aText;
}

std::string CodecName(AVCodecID eCodec)
{
    const AVCodecDescriptor* pDescriptor = avcodec_descriptor_get(eCodec);
    std::string sName = avcodec_get_name(eCodec);
    if (pDescriptor != nullptr && pDescriptor->long_name != nullptr)
        sName += std::string(" (") + pDescriptor->long_name + ")";
    return sName;
}

void ReadStreams(AVFormatContext* pFormat, MovieFacts& facts)
{
    if (pFormat->duration > 0)
        facts.fSeconds = static_cast<double>(pFormat->duration) / AV_TIME_BASE;
    const int nVideo = av_find_best_stream(pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (nVideo >= 0) {
        const AVStream* pStream = pFormat->streams[nVideo];
        const AVCodecParameters* pCodec = pStream->codecpar;
        facts.sPictureCodec = CodecName(pCodec->codec_id);
        facts.nWidth = static_cast<uint32_t>(std::max(pCodec->width, 0));
        facts.nHeight = static_cast<uint32_t>(std::max(pCodec->height, 0));
        const char* pPixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(pCodec->format));
        facts.sPixelFormat = pPixels != nullptr ? pPixels : "";
        const AVRational rate = pStream->avg_frame_rate.num > 0 ? pStream->avg_frame_rate : pStream->r_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            facts.fPicturesPerSecond = av_q2d(rate);
        facts.nPictures = std::max<int64_t>(pStream->nb_frames, 0);
    }
    const int nAudio = av_find_best_stream(pFormat, AVMEDIA_TYPE_AUDIO, -1, nVideo, nullptr, 0);
    if (nAudio >= 0) {
        const AVCodecParameters* pCodec = pFormat->streams[nAudio]->codecpar;
        facts.sSoundCodec = CodecName(pCodec->codec_id);
        facts.nSoundRate = static_cast<uint32_t>(std::max(pCodec->sample_rate, 0));
        facts.nSoundChannels = static_cast<uint32_t>(std::max(pCodec->ch_layout.nb_channels, 0));
    }
}

} // namespace

bool ProbeMovie(std::span<const uint8_t> file, MovieFacts& facts, std::string& sError)
{
    facts = MovieFacts{};
    constexpr int IO_BUFFER_SIZE = 32768;
    MemorySource source{file};
    auto* pBuffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_SIZE));
    AVIOContext* pIo =
        pBuffer != nullptr ? avio_alloc_context(pBuffer, IO_BUFFER_SIZE, 0, &source, ReadMemory, nullptr, SeekMemory)
                           : nullptr;
    AVFormatContext* pFormat = pIo != nullptr ? avformat_alloc_context() : nullptr;
    if (pFormat == nullptr) {
        if (pIo == nullptr)
            av_free(pBuffer);
        else
            av_freep(&pIo->buffer);
        avio_context_free(&pIo);
        sError = "out of memory";
        return false;
    }
    pFormat->pb = pIo;
    pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    pFormat->io_open = RefuseNestedOpen;
    int nError = avformat_open_input(&pFormat, "", nullptr, nullptr); // frees the context when it fails
    if (nError >= 0) {
        const AVInputFormat* pDemuxer = pFormat->iformat;
        facts.sContainer = pDemuxer->long_name != nullptr ? pDemuxer->long_name : pDemuxer->name;
        if (avformat_find_stream_info(pFormat, nullptr) >= 0)
            ReadStreams(pFormat, facts);
        avformat_close_input(&pFormat);
    } else {
        sError = ErrorText(nError);
    }
    av_freep(&pIo->buffer);
    avio_context_free(&pIo);
    return nError >= 0;
}
