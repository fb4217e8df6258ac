#include "Platform/Movies/MovieDecoder.h"

#include "Platform/Files/Drive.h"
#include "Platform/Movies/LibraryLog.h"
#include "Platform/Movies/MovieInput.h"
#include "Platform/Movies/PictureConverter.h"
#include "Platform/System/DebugOutput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

namespace {

constexpr AVRational TIME_UNITS{1, 10000000}; // 100 ns
// The sound is read ahead of the pictures, their packets kept undecoded meanwhile, up to this
// much of them: a file whose sound ends long before its pictures holds no more than that.
constexpr size_t MAX_QUEUED_PICTURE_BYTES = 32u << 20;
// Sound that the caller takes no packet for is held up to this much before the pictures are read
// on past it.
constexpr size_t MAX_QUEUED_SOUND_BYTES = 4u << 20;
// Timestamps further out than this (about 3.5 years) are a damaged file's; they are clamped so
// that no difference of two overflows.
constexpr int64_t MAX_TIME = int64_t{1} << 50;
constexpr uint32_t BYTES_PER_SOUND_FRAME = 4; // 16-bit stereo
// A file whose packets end more than this, or two pictures, before the length its header gives
// has ended early.
constexpr int64_t EARLY_END_MARGIN = 5000000;

int64_t ToTime(int64_t nTimestamp, AVRational timeBase)
{
    if (nTimestamp == AV_NOPTS_VALUE || timeBase.num <= 0 || timeBase.den <= 0)
        return AV_NOPTS_VALUE;
    return std::clamp<int64_t>(av_rescale_q(nTimestamp, timeBase, TIME_UNITS), -MAX_TIME, MAX_TIME);
}

struct DecodedPicture {
    AVFrame* pFrame;
    int64_t nTime;
};

std::string Seconds(int64_t nTime)
{
    char aText[32];
    std::snprintf(aText, sizeof(aText), "%.1f", static_cast<double>(nTime) / 10000000);
    return aText;
}

} // namespace

struct MovieDecoder {
    LibraryLogSubject log; // the name in messages, and the first damage met
    std::optional<MovieInput> input;
    AVFormatContext* pFormat = nullptr; // the input's demuxer, once it is open
    AVCodecContext* pVideo = nullptr;
    AVCodecContext* pAudio = nullptr;
    int nVideoStream = -1;
    int nAudioStream = -1;
    std::optional<PictureConverter> converter; // once open
    SwrContext* pResampler = nullptr;
    int nResamplerFormat = -1;
    int nResamplerRate = 0;
    AVChannelLayout resamplerLayout{};
    AVPacket* pPacket = nullptr;
    AVFrame* pFrame = nullptr;

    MovieVideoInfo videoInfo;
    WaveFormat audioFormat;

    std::deque<DecodedPicture> pictures;
    std::deque<AVPacket*> picturePackets; // read, not decoded yet
    size_t nPicturePacketBytes = 0;
    std::vector<uint8_t> sound; // interleaved 16-bit stereo
    size_t nSoundRead = 0;
    int64_t nSoundTime = 0;     // time of the first unread sound frame
    int64_t nOrigin = AV_NOPTS_VALUE;
    int64_t nLastPictureTime = 0;
    int64_t nPictureStep = 0;   // expected time between pictures, for pictures without a time
    bool bRead = false;           // the demuxer has no more packets and the sound decoder is drained
    bool bPicturesEnded = false;  // ... and the picture decoder is drained too

    // How far the movie got, against what its header promises (0: unknown).
    uint32_t nPicturesShown = 0;
    int64_t nShownEnd = 0;      // time at which the last picture or sound handed out ends
    int64_t nFileStart = 0;
    int64_t nReadEnd = 0;       // end of the furthest packet read, from the start of the file
    uint32_t nPromisedPictures = 0;
    int64_t nPromisedTime = 0;
    bool bOpen = false;
    bool bProgressReported = false;
    std::string sProgress; // the line told, once it is

    ~MovieDecoder();
    void Report(const std::string& sWhat) const { DebugOutput(("Movie " + log.sName + ": " + sWhat + "\n").c_str()); }
    // Damage is told once, with how far the movie got, when it ends or is released.
    void ReportDamage(const std::string& sWhat);
    std::string ProgressLine(bool bAtEnd) const;
    void ReportProgress(bool bAtEnd);

    bool Open();
    AVCodecContext* OpenCodec(int nStream, std::string& sError);

    size_t SoundBytes() const { return sound.size() - nSoundRead; }
    int64_t SoundEndTime() const
    {
        return nSoundTime + static_cast<int64_t>(SoundBytes() / BYTES_PER_SOUND_FRAME) * 10000000 /
                                audioFormat.nSamplesPerSec;
    }
    int64_t Relative(int64_t nTime)
    {
        if (nOrigin == AV_NOPTS_VALUE)
            nOrigin = nTime;
        return nTime - nOrigin;
    }

    // Reads until the sound holds nBytes, or it can hold no more.
    void FillSound(size_t nBytes);
    // Decodes until a picture is waiting, or the pictures have ended, or the sound read on the
    // way is as much as is held for a caller that takes none.
    void FillPictures();
    void DecodePicturePacket();
    void ReadPacket();
    void Drain(AVCodecContext* pCodec);
    void TakePicture(AVFrame* pDecoded);
    void TakeSound(AVFrame* pDecoded);
    bool PrepareResampler(const AVFrame* pDecoded);
    uint32_t WritePicture(const MediaPacket& packet);
    uint32_t WriteSound(const MediaPacket& packet);
};

MovieDecoder::~MovieDecoder()
{
    LibraryLogScope scope(log);
    ReportProgress(false);
    for (DecodedPicture& picture : pictures)
        av_frame_free(&picture.pFrame);
    for (AVPacket*& pKept : picturePackets)
        av_packet_free(&pKept);
    av_frame_free(&pFrame);
    av_packet_free(&pPacket);
    swr_free(&pResampler);
    av_channel_layout_uninit(&resamplerLayout);
    avcodec_free_context(&pVideo);
    avcodec_free_context(&pAudio);
    input.reset(); // while the library's messages are still this movie's
}

void MovieDecoder::ReportDamage(const std::string& sWhat)
{
    if (log.sDamage.empty())
        log.sDamage = sWhat;
}

// One line for a movie that ended early, or met damage on its way: at its end, or when it is
// released before. A movie that was released early, without damage, was stopped by its player.
std::string MovieDecoder::ProgressLine(bool bAtEnd) const
{
    if (!bOpen)
        return "";
    if (bProgressReported)
        return sProgress;
    bool bEarly = bAtEnd && nPromisedTime > 0 && nReadEnd < nPromisedTime - std::max(2 * nPictureStep, EARLY_END_MARGIN);
    bool bNothing = bAtEnd && nPicturesShown == 0;
    if (!bEarly && !bNothing && log.sDamage.empty())
        return "";
    std::string sLine = bAtEnd ? "ended" : "stopped";
    if (bNothing) {
        sLine += " before its first picture";
    } else {
        sLine += (bEarly ? " early after " : " after ") + std::to_string(nPicturesShown);
        if (nPromisedPictures > 0)
            sLine += " of " + std::to_string(nPromisedPictures);
        sLine += std::max(nPicturesShown, nPromisedPictures) == 1 ? " picture (" : " pictures (";
        sLine += Seconds(nShownEnd) + (nPromisedTime > 0 ? " of " + Seconds(nPromisedTime) : "") + " seconds)";
    }
    if (!log.sDamage.empty())
        sLine += "; damaged data skipped (" + log.sDamage + ")";
    return sLine;
}

void MovieDecoder::ReportProgress(bool bAtEnd)
{
    if (bProgressReported)
        return;
    sProgress = ProgressLine(bAtEnd);
    if (sProgress.empty())
        return;
    bProgressReported = true;
    Report(sProgress);
}

AVCodecContext* MovieDecoder::OpenCodec(int nStream, std::string& sError)
{
    const AVCodecParameters* pParameters = pFormat->streams[nStream]->codecpar;
    const AVCodec* pCodec = avcodec_find_decoder(pParameters->codec_id);
    if (pCodec == nullptr) {
        sError = std::string("no decoder for ") + avcodec_get_name(pParameters->codec_id);
        return nullptr;
    }
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    if (pContext == nullptr) {
        sError = "out of memory";
        return nullptr;
    }
    pContext->thread_count = 1;
    int nError = avcodec_parameters_to_context(pContext, pParameters);
    if (nError >= 0)
        nError = avcodec_open2(pContext, pCodec, nullptr);
    if (nError < 0) {
        sError = std::string("cannot start the ") + pCodec->name + " decoder (" + MovieErrorText(nError) + ")";
        avcodec_free_context(&pContext);
    }
    return pContext;
}

bool MovieDecoder::Open()
{
    LibraryLogScope scope(log);
    pPacket = av_packet_alloc();
    pFrame = av_frame_alloc();
    if (pPacket == nullptr || pFrame == nullptr) {
        Report("out of memory");
        return false;
    }
    if (!input->Open()) {
        Report(input->Failure() == MovieInput::EFailure::OUT_OF_MEMORY ? input->Error()
                                                                        : "not a movie file (" + input->Error() + ")");
        return false;
    }
    pFormat = input->Format();
    int nError = avformat_find_stream_info(pFormat, nullptr);
    if (nError < 0) {
        Report("its streams cannot be read (" + MovieErrorText(nError) + ")");
        return false;
    }
    nVideoStream = av_find_best_stream(pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (nVideoStream < 0) {
        Report("has no pictures");
        return false;
    }
    std::string sError;
    pVideo = OpenCodec(nVideoStream, sError);
    if (pVideo == nullptr) {
        Report("its pictures cannot be decoded: " + sError);
        return false;
    }
    if (pVideo->width <= 0 || pVideo->height <= 0 || static_cast<uint32_t>(pVideo->width) > MOVIE_MAX_SIZE ||
        static_cast<uint32_t>(pVideo->height) > MOVIE_MAX_SIZE) {
        Report("its picture size " + std::to_string(pVideo->width) + " x " + std::to_string(pVideo->height) +
               " is not between 1 x 1 and " + std::to_string(MOVIE_MAX_SIZE) + " x " + std::to_string(MOVIE_MAX_SIZE));
        return false;
    }
    AVStream* pVideoStream = pFormat->streams[nVideoStream];
    // A phone held upright stores its pictures on their side and names the turn that shows them.
    int nTurn = DisplayRotation(*pVideoStream);
    if (nTurn % 90 != 0) {
        Report("is shown as stored: its display matrix turns it " + std::to_string(nTurn) +
               " degrees, not a quarter turn");
        nTurn = 0;
    }
    converter.emplace(static_cast<uint32_t>(pVideo->width), static_cast<uint32_t>(pVideo->height), nTurn);
    videoInfo.nWidth = converter->Width();
    videoInfo.nHeight = converter->Height();
    if (pFormat->duration > 0)
        videoInfo.nDuration = ToTime(pFormat->duration, AVRational{1, AV_TIME_BASE});
    // A length guessed from the bit rate and the size of the file promises nothing.
    if (pFormat->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE)
        nPromisedTime = videoInfo.nDuration;
    if (pVideoStream->nb_frames > 0 && pVideoStream->nb_frames <= UINT32_MAX)
        nPromisedPictures = static_cast<uint32_t>(pVideoStream->nb_frames);
    if (pFormat->start_time != AV_NOPTS_VALUE)
        nFileStart = ToTime(pFormat->start_time, AVRational{1, AV_TIME_BASE});
    AVRational rate = pVideoStream->avg_frame_rate.num > 0 ? pVideoStream->avg_frame_rate : pVideoStream->r_frame_rate;
    nPictureStep = rate.num > 0 && rate.den > 0 ? av_rescale_q(1, av_inv_q(rate), TIME_UNITS) : 400000;

    // A sound that cannot be decoded leaves the movie silent.
    nAudioStream = av_find_best_stream(pFormat, AVMEDIA_TYPE_AUDIO, -1, nVideoStream, nullptr, 0);
    if (nAudioStream >= 0) {
        pAudio = OpenCodec(nAudioStream, sError);
        if (pAudio == nullptr || pAudio->sample_rate < 8000 || pAudio->sample_rate > 192000) {
            Report(pAudio == nullptr ? "plays silently: " + sError : "plays silently: its sound rate is not supported");
            avcodec_free_context(&pAudio);
            nAudioStream = -1;
        }
    }
    if (pAudio != nullptr) {
        audioFormat.nSamplesPerSec = static_cast<uint32_t>(pAudio->sample_rate);
        audioFormat.nAvgBytesPerSec = audioFormat.nSamplesPerSec * BYTES_PER_SOUND_FRAME;
    }
    bOpen = true;
    // Times count from the first picture: it is decoded before any sound is handed out.
    FillPictures();
    return true;
}

void MovieDecoder::FillSound(size_t nBytes)
{
    while (pAudio != nullptr && !bRead && SoundBytes() < nBytes && nPicturePacketBytes < MAX_QUEUED_PICTURE_BYTES)
        ReadPacket();
}

void MovieDecoder::FillPictures()
{
    while (pictures.empty() && !bPicturesEnded && (!picturePackets.empty() || SoundBytes() < MAX_QUEUED_SOUND_BYTES))
        DecodePicturePacket();
}

void MovieDecoder::DecodePicturePacket()
{
    if (!picturePackets.empty()) {
        AVPacket* pKept = picturePackets.front();
        picturePackets.pop_front();
        nPicturePacketBytes -= sizeof(AVPacket) + static_cast<size_t>(pKept->size);
        int nError = avcodec_send_packet(pVideo, pKept);
        if (nError < 0 && nError != AVERROR(EAGAIN))
            ReportDamage(MovieErrorText(nError));
        av_packet_free(&pKept);
        Drain(pVideo);
    } else if (!bRead) {
        ReadPacket();
    } else {
        // The picture decoder gives up the pictures it still holds.
        if (avcodec_send_packet(pVideo, nullptr) >= 0)
            Drain(pVideo);
        bPicturesEnded = true;
    }
}

void MovieDecoder::ReadPacket()
{
    int nError = av_read_frame(pFormat, pPacket);
    if (nError < 0) {
        if (nError != AVERROR_EOF)
            ReportDamage(MovieErrorText(nError));
        // The sound decoder gives up the sound it still holds.
        if (pAudio != nullptr && avcodec_send_packet(pAudio, nullptr) >= 0)
            Drain(pAudio);
        bRead = true;
        return;
    }
    const bool bPicture = pPacket->stream_index == nVideoStream;
    const bool bSound = pAudio != nullptr && pPacket->stream_index == nAudioStream;
    if (bPicture || bSound) {
        AVRational timeBase = pFormat->streams[pPacket->stream_index]->time_base;
        int64_t nStart = ToTime(pPacket->pts != AV_NOPTS_VALUE ? pPacket->pts : pPacket->dts, timeBase);
        if (nStart != AV_NOPTS_VALUE)
            nReadEnd = std::max(nReadEnd, nStart + std::max<int64_t>(ToTime(pPacket->duration, timeBase), 0) - nFileStart);
    }
    if (bPicture) {
        // Decoded when its turn comes: the sound may be read far ahead of the pictures.
        if (AVPacket* pKept = av_packet_alloc()) {
            av_packet_move_ref(pKept, pPacket);
            nPicturePacketBytes += sizeof(AVPacket) + static_cast<size_t>(pKept->size);
            picturePackets.push_back(pKept);
        }
    } else if (bSound) {
        nError = avcodec_send_packet(pAudio, pPacket);
        if (nError < 0 && nError != AVERROR(EAGAIN))
            ReportDamage(MovieErrorText(nError));
        Drain(pAudio);
    }
    av_packet_unref(pPacket);
}

void MovieDecoder::Drain(AVCodecContext* pCodec)
{
    for (;;) {
        int nError = avcodec_receive_frame(pCodec, pFrame);
        if (nError == AVERROR(EAGAIN) || nError == AVERROR_EOF)
            return;
        if (nError < 0) {
            ReportDamage(MovieErrorText(nError));
            return;
        }
        if (pCodec == pVideo)
            TakePicture(pFrame);
        else
            TakeSound(pFrame);
        av_frame_unref(pFrame);
    }
}

void MovieDecoder::TakePicture(AVFrame* pDecoded)
{
    if (pDecoded->width <= 0 || pDecoded->height <= 0 || static_cast<uint32_t>(pDecoded->width) > MOVIE_MAX_SIZE ||
        static_cast<uint32_t>(pDecoded->height) > MOVIE_MAX_SIZE || pDecoded->format < 0) {
        ReportDamage("a picture of a size or layout that cannot be shown");
        return;
    }
    if (pDecoded->decode_error_flags != 0 || (pDecoded->flags & AV_FRAME_FLAG_CORRUPT) != 0)
        ReportDamage("a picture with parts missing");
    int64_t nTime = ToTime(pDecoded->best_effort_timestamp, pFormat->streams[nVideoStream]->time_base);
    nTime = nTime == AV_NOPTS_VALUE ? nLastPictureTime + nPictureStep : Relative(nTime);
    // Pictures never go back in time.
    nTime = std::clamp<int64_t>(nTime, nLastPictureTime, MAX_TIME);
    nLastPictureTime = nTime;
    AVFrame* pKept = av_frame_alloc();
    if (pKept == nullptr)
        return;
    av_frame_move_ref(pKept, pDecoded);
    pictures.push_back({pKept, nTime});
}

bool MovieDecoder::PrepareResampler(const AVFrame* pDecoded)
{
    if (pResampler != nullptr && nResamplerFormat == pDecoded->format && nResamplerRate == pDecoded->sample_rate &&
        av_channel_layout_compare(&resamplerLayout, &pDecoded->ch_layout) == 0)
        return true;
    swr_free(&pResampler);
    av_channel_layout_uninit(&resamplerLayout);
    if (pDecoded->sample_rate <= 0 || av_channel_layout_copy(&resamplerLayout, &pDecoded->ch_layout) < 0)
        return false;
    if (resamplerLayout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&resamplerLayout, resamplerLayout.nb_channels);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&pResampler, &stereo, AV_SAMPLE_FMT_S16, static_cast<int>(audioFormat.nSamplesPerSec),
                            &resamplerLayout, static_cast<AVSampleFormat>(pDecoded->format), pDecoded->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(pResampler) < 0) {
        swr_free(&pResampler);
        return false;
    }
    nResamplerFormat = pDecoded->format;
    nResamplerRate = pDecoded->sample_rate;
    return true;
}

void MovieDecoder::TakeSound(AVFrame* pDecoded)
{
    if (pDecoded->nb_samples <= 0 || pDecoded->ch_layout.nb_channels <= 0 || !PrepareResampler(pDecoded)) {
        ReportDamage("sound in a layout that cannot be played");
        return;
    }
    if (SoundBytes() == 0) {
        int64_t nTime = ToTime(pDecoded->best_effort_timestamp, pFormat->streams[nAudioStream]->time_base);
        nSoundTime = nTime == AV_NOPTS_VALUE ? SoundEndTime() : Relative(nTime);
        sound.clear();
        nSoundRead = 0;
    }
    int nOutFrames = swr_get_out_samples(pResampler, pDecoded->nb_samples);
    if (nOutFrames <= 0 || SoundBytes() + static_cast<size_t>(nOutFrames) * BYTES_PER_SOUND_FRAME > MAX_QUEUED_SOUND_BYTES * 2)
        return;
    size_t nOld = sound.size();
    sound.resize(nOld + static_cast<size_t>(nOutFrames) * BYTES_PER_SOUND_FRAME);
    uint8_t* pOut = sound.data() + nOld;
    int nConverted = swr_convert(pResampler, &pOut, nOutFrames, const_cast<const uint8_t**>(pDecoded->extended_data),
                                 pDecoded->nb_samples);
    sound.resize(nOld + static_cast<size_t>(std::max(nConverted, 0)) * BYTES_PER_SOUND_FRAME);
}

uint32_t MovieDecoder::WritePicture(const MediaPacket& packet)
{
    DecodedPicture picture = pictures.front();
    pictures.pop_front();
    uint32_t nSize = videoInfo.nWidth * videoInfo.nHeight * 2;
    uint32_t nResult = MOVIE_OK;
    if (packet.pBuffer == nullptr || packet.nMaxSize < nSize) {
        Report("a picture packet is too small for a picture");
        nResult = MOVIE_FAILED;
    } else if (!converter->Convert(*picture.pFrame, packet.pBuffer)) {
        ReportDamage("picture " + std::to_string(nPicturesShown + 1) + " cannot be converted for the screen");
        nResult = MOVIE_FAILED;
    } else {
        if (packet.pCompletedSize != nullptr)
            *packet.pCompletedSize = nSize;
        if (packet.pTimestamp != nullptr)
            *packet.pTimestamp = picture.nTime;
        ++nPicturesShown;
        nShownEnd = std::max(nShownEnd, picture.nTime + nPictureStep);
    }
    if (packet.pStatus != nullptr)
        *packet.pStatus = PACKET_SUCCESS;
    av_frame_free(&picture.pFrame);
    return nResult;
}

uint32_t MovieDecoder::WriteSound(const MediaPacket& packet)
{
    size_t nBytes = std::min<size_t>(SoundBytes(), packet.nMaxSize / BYTES_PER_SOUND_FRAME * BYTES_PER_SOUND_FRAME);
    if (packet.pBuffer == nullptr || nBytes == 0) {
        Report("a sound packet is too small for sound");
        return MOVIE_FAILED;
    }
    std::memcpy(packet.pBuffer, sound.data() + nSoundRead, nBytes);
    if (packet.pCompletedSize != nullptr)
        *packet.pCompletedSize = static_cast<uint32_t>(nBytes);
    if (packet.pTimestamp != nullptr)
        *packet.pTimestamp = nSoundTime;
    if (packet.pStatus != nullptr)
        *packet.pStatus = PACKET_SUCCESS;
    nSoundTime = nSoundTime + static_cast<int64_t>(nBytes / BYTES_PER_SOUND_FRAME) * 10000000 / audioFormat.nSamplesPerSec;
    nSoundRead += nBytes;
    nShownEnd = std::max(nShownEnd, nSoundTime);
    if (nSoundRead * 2 > sound.size()) {
        sound.erase(sound.begin(), sound.begin() + static_cast<ptrdiff_t>(nSoundRead));
        nSoundRead = 0;
    }
    return MOVIE_OK;
}

namespace {

uint32_t Finish(MovieDecoder* pDecoder, MovieDecoder** ppDecoder)
{
    if (!pDecoder->Open()) {
        delete pDecoder;
        return MOVIE_FAILED;
    }
    *ppDecoder = pDecoder;
    return MOVIE_OK;
}

} // namespace

uint32_t MovieDecoderCreate(const char* pDrivePath, MovieDecoder** ppDecoder)
{
    if (ppDecoder == nullptr)
        return MOVIE_FAILED;
    *ppDecoder = nullptr;
    auto* pDecoder = new MovieDecoder;
    pDecoder->log.sName = pDrivePath != nullptr ? pDrivePath : "(no name)";
    FILE* pFile = pDrivePath != nullptr ? OpenDriveFile(pDrivePath, "rb") : nullptr;
    if (pFile == nullptr) {
        pDecoder->Report("cannot be opened");
        delete pDecoder;
        return MOVIE_FAILED;
    }
    pDecoder->input.emplace(pFile);
    return Finish(pDecoder, ppDecoder);
}

uint32_t MovieDecoderCreateFromMemory(std::span<const uint8_t> bytes, const char* pName, MovieDecoder** ppDecoder)
{
    if (ppDecoder == nullptr)
        return MOVIE_FAILED;
    *ppDecoder = nullptr;
    auto* pDecoder = new MovieDecoder;
    pDecoder->log.sName = pName != nullptr ? pName : "(memory)";
    pDecoder->input.emplace(bytes);
    return Finish(pDecoder, ppDecoder);
}

void MovieDecoderRelease(MovieDecoder* pDecoder) { delete pDecoder; }

void MovieDecoderGetVideoInfo(const MovieDecoder* pDecoder, MovieVideoInfo& info) { info = pDecoder->videoInfo; }

void MovieDecoderGetAudioFormat(const MovieDecoder* pDecoder, WaveFormat& format) { format = pDecoder->audioFormat; }

std::string MovieDecoderGetFault(const MovieDecoder* pDecoder) { return pDecoder->ProgressLine(false); }

uint32_t MovieDecoderDecode(MovieDecoder* pDecoder, const MediaPacket* pVideo, const MediaPacket* pAudio)
{
    LibraryLogScope scope(pDecoder->log);
    for (const MediaPacket* pPacket : {pVideo, pAudio}) {
        if (pPacket != nullptr && pPacket->pCompletedSize != nullptr)
            *pPacket->pCompletedSize = 0;
    }
    // Sound first, as far ahead of the pictures as the caller takes it, in whole packets where the
    // file has that much.
    if (pAudio != nullptr) {
        pDecoder->FillSound(pAudio->nMaxSize);
        if (pDecoder->SoundBytes() >= BYTES_PER_SOUND_FRAME)
            return pDecoder->WriteSound(*pAudio);
    }
    pDecoder->FillPictures();
    if (!pDecoder->pictures.empty())
        return pVideo != nullptr ? pDecoder->WritePicture(*pVideo) : MOVIE_NEED_PICTURE;
    if (pDecoder->SoundBytes() >= BYTES_PER_SOUND_FRAME)
        return pAudio != nullptr ? pDecoder->WriteSound(*pAudio) : MOVIE_NEED_SOUND;
    // Nothing is waiting after a fill only when the file holds no more.
    if (pVideo == nullptr)
        return MOVIE_NEED_PICTURE;
    pDecoder->ReportProgress(true);
    return MOVIE_END;
}

} // namespace Platform
