/*
 * Opens a movie held in memory through the game's own MovieInput and copies what FFmpeg finds in
 * it into a MovieFacts. ProbeMovie names the container first, then lets ReadStreams fill in
 * length, picture and sound if the library can analyse the streams. The log scope is set up before
 * the input opens, so it spans both the opening and the analysis.
 */
#include "MovieProbe.h"

#include "Platform/Movies/LibraryLog.h"
#include "Platform/Movies/MovieInput.h"
#include "Platform/Movies/PictureConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>

namespace {

std::string CodecName(AVCodecID eCodec)
{
    // The descriptor is null for an id the library does not list, while avcodec_get_name answers
    // with a string for any id.
    const AVCodecDescriptor* pDescriptor = avcodec_descriptor_get(eCodec);
    std::string sName = avcodec_get_name(eCodec);
    if (pDescriptor != nullptr && pDescriptor->long_name != nullptr)
        sName += std::string(" (") + pDescriptor->long_name + ")";
    return sName;
}

void ReadStreams(AVFormatContext* pFormat, MovieFacts& facts)
{
    // An unknown duration is a negative marker in FFmpeg, so it fails this test and leaves 0. A
    // known one counts microseconds: 2500000 becomes 2.5 s.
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
        // The average rate has a zero numerator when unknown; the stream's base rate then stands
        // in. 30000/1001 comes out as about 29.97.
        const AVRational rate = pStream->avg_frame_rate.num > 0 ? pStream->avg_frame_rate : pStream->r_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            facts.fPicturesPerSecond = av_q2d(rate);
        facts.nPictures = std::max<int64_t>(pStream->nb_frames, 0);
        facts.nRotation = Platform::DisplayRotation(*pStream);
    }
    // Passing nVideo prefers sound from the same programme as the picture; a negative nVideo, when
    // there is no picture, expresses no preference.
    const int nAudio = av_find_best_stream(pFormat, AVMEDIA_TYPE_AUDIO, -1, nVideo, nullptr, 0);
    if (nAudio >= 0) {
        const AVCodecParameters* pCodec = pFormat->streams[nAudio]->codecpar;
        facts.sSoundCodec = CodecName(pCodec->codec_id);
        facts.nSoundRate = static_cast<uint32_t>(std::max(pCodec->sample_rate, 0));
        facts.nSoundChannels = static_cast<uint32_t>(std::max(pCodec->ch_layout.nb_channels, 0));
    }
}

} // namespace

bool ProbeMovie(std::span<const uint8_t> file, MovieFacts& facts, std::string& sError, const char* pName)
{
    facts = MovieFacts{};
    Platform::LibraryLogSubject subject;
    subject.sName = pName;
    Platform::LibraryLogScope scope(subject);
    Platform::MovieInput input(file);
    if (!input.Open()) {
        sError = input.Error();
        return false;
    }
    AVFormatContext* pFormat = input.Format();
    const AVInputFormat* pDemuxer = pFormat->iformat;
    facts.sContainer = pDemuxer->long_name != nullptr ? pDemuxer->long_name : pDemuxer->name;
    // A failed analysis is not a refusal: the answer stays true and the facts hold the container's
    // name alone.
    if (avformat_find_stream_info(pFormat, nullptr) >= 0)
        ReadStreams(pFormat, facts);
    return true;
}
