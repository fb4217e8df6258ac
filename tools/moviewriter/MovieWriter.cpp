/*
 * Reads a movie's text form into a Movie and encodes a Movie with the FFmpeg libraries. WriteMovie
 * first refuses what the container cannot carry, then opens the encoders, writes the header,
 * encodes pictures and sound in the order of their times, drains the encoders and writes the
 * trailer; the streams must be set up before the header. The container's bytes gather in memory in
 * MovieBytes and go to the disk in one last step. An Encoding on the stack owns the library's
 * objects, so an early return frees what was made until then.
 */
#include "MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "Platform/Files/WholeFileWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace MovieWriter {

namespace {

std::string ErrorText(int nError)
{
    char aText[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(nError, aText, sizeof(aText));
    return aText;
}

// Reads into an int and narrows afterwards: >> into a uint8_t would take one character, so "16"
// would give 49, the code of "1". On failure the components before the bad one are already
// written.
bool ReadColour(std::istringstream& in, uint8_t aColour[3])
{
    for (int i = 0; i < 3; ++i) {
        int nValue = -1;
        if (!(in >> nValue) || nValue < 0 || nValue > 255)
            return false;
        aColour[i] = static_cast<uint8_t>(nValue);
    }
    return true;
}

// The file as the container's writer writes it, seeking back to fill in what it learns at the end;
// written out whole once it is finished.
struct MovieBytes {
    std::vector<uint8_t> bytes;
    size_t nPosition = 0;

    // Overwrites from the position and grows the file just as far as needed. With 100 bytes and
    // the position at 40, a write of 10 replaces bytes 40 to 49 and the size stays 100; at 95 it
    // becomes 105. A gap left by a seek beyond the end is filled with zeros.
    static int Write(void* pOpaque, uint8_t* pBuffer, int nSize)
    {
        MovieBytes& file = *static_cast<MovieBytes*>(pOpaque);
        const size_t nEnd = file.nPosition + static_cast<size_t>(nSize);
        file.bytes.resize(std::max(file.bytes.size(), nEnd));
        std::copy_n(pBuffer, nSize, file.bytes.begin() + static_cast<std::ptrdiff_t>(file.nPosition));
        file.nPosition = nEnd;
        return nSize;
    }

    static int64_t Seek(void* pOpaque, int64_t nOffset, int nWhence)
    {
        MovieBytes& file = *static_cast<MovieBytes*>(pOpaque);
        const auto nSize = static_cast<int64_t>(file.bytes.size());
        // A question for the size, not a move: it is answered before the position can change.
        if (nWhence & AVSEEK_SIZE)
            return nSize;
        switch (nWhence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            nOffset += static_cast<int64_t>(file.nPosition);
            break;
        case SEEK_END:
            nOffset += nSize;
            break;
        default:
            return AVERROR(EINVAL);
        }
        if (nOffset < 0)
            return AVERROR(EINVAL);
        file.nPosition = static_cast<size_t>(nOffset);
        return nOffset;
    }
};

// Everything the encoding holds, freed as one.
struct Encoding {
    AVFormatContext* pOutput = nullptr;
    // pOutput->pb keeps this member's address, so an Encoding must stay where it was built.
    MovieBytes file;
    AVCodecContext* pVideo = nullptr;
    AVCodecContext* pAudio = nullptr;
    AVStream* pVideoStream = nullptr;
    AVStream* pAudioStream = nullptr;
    SwsContext* pConverter = nullptr;
    AVFrame* pPicture = nullptr;
    AVFrame* pSound = nullptr;
    AVPacket* pPacket = nullptr;
    std::vector<uint8_t> rgb;

    // The library's free functions accept null, so an Encoding that was half set up is freed the
    // same way. The streams belong to pOutput and go with it.
    ~Encoding()
    {
        av_packet_free(&pPacket);
        av_frame_free(&pPicture);
        av_frame_free(&pSound);
        sws_freeContext(pConverter);
        avcodec_free_context(&pVideo);
        avcodec_free_context(&pAudio);
        if (pOutput != nullptr) {
            // avio_context_free leaves the buffer behind. It is freed through the context because
            // the library may have replaced the one first given.
            if (pOutput->pb != nullptr)
                av_freep(&pOutput->pb->buffer);
            avio_context_free(&pOutput->pb);
            avformat_free_context(pOutput);
        }
    }

    // Sends a frame (NULL: the end) and writes the packets it gives.
    bool Encode(AVCodecContext* pCodec, AVStream* pStream, AVFrame* pFrame, std::string& sError)
    {
        // A frame's packets are taken out before the next frame is sent. EAGAIN means that the
        // encoder wants more frames, and EOF that it is drained after the NULL frame; both are
        // success. Other errors, of the send, the receive or the write, end the loop and give the
        // message.
        int nError = avcodec_send_frame(pCodec, pFrame);
        while (nError >= 0) {
            nError = avcodec_receive_packet(pCodec, pPacket);
            if (nError == AVERROR(EAGAIN) || nError == AVERROR_EOF)
                return true;
            if (nError < 0)
                break;
            // A picture lasts one picture's time: MP4 cuts a last picture of no length off its end.
            if (pCodec->codec_type == AVMEDIA_TYPE_VIDEO && pPacket->duration == 0)
                pPacket->duration = 1;
            // The encoder counts in pictures or samples, the container in a unit that writing the
            // header may have changed. At 25 pictures a second and Matroska's millisecond, picture
            // 3 becomes 120 and a duration of 1 becomes 40, so the duration must be set before
            // this.
            av_packet_rescale_ts(pPacket, pCodec->time_base, pStream->time_base);
            pPacket->stream_index = pStream->index;
            nError = av_interleaved_write_frame(pOutput, pPacket);
        }
        sError = std::string("cannot encode: ") + ErrorText(nError);
        return false;
    }
};

// Gives a context that is not yet started: the caller sets its fields, starts it with
// avcodec_open2 and owns it.
AVCodecContext* OpenEncoder(const char* pName, std::string& sError)
{
    const AVCodec* pCodec = avcodec_find_encoder_by_name(pName);
    AVCodecContext* pContext = pCodec != nullptr ? avcodec_alloc_context3(pCodec) : nullptr;
    if (pContext == nullptr)
        sError = std::string("no ") + pName + " encoder";
    return pContext;
}

// The buffer must already hold width * height * 3 bytes. The bar is an eighth of the width and
// moves over the rest: at 320 wide it has 40 columns, and at progress 0.5 it begins at 0.5 * 280 =
// 140 and covers columns 140 to 179.
void DrawPicture(const Movie& movie, const Scene& scene, double fProgress, std::vector<uint8_t>& rgb)
{
    uint32_t nBarWidth = std::max<uint32_t>(movie.nWidth / 8, 2);
    auto nBarLeft = static_cast<uint32_t>(fProgress * (movie.nWidth - nBarWidth));
    for (uint32_t y = 0; y < movie.nHeight; ++y) {
        for (uint32_t x = 0; x < movie.nWidth; ++x) {
            const uint8_t* pColour = x >= nBarLeft && x < nBarLeft + nBarWidth ? scene.aBar : scene.aBackground;
            uint8_t* pOut = &rgb[(static_cast<size_t>(y) * movie.nWidth + x) * 3];
            pOut[0] = pColour[0];
            pOut[1] = pColour[1];
            pOut[2] = pColour[2];
        }
    }
}

// The colours the pictures are written in: given, or assumed from the size.
ColourMatrix MatrixOf(const Movie& movie)
{
    return movie.bColourGiven ? movie.matrix : AssumedMatrix(movie.nWidth, movie.nHeight);
}

// The length test must come first, as the unsigned subtraction would wrap for a text shorter than
// the ending. Case counts: ".MKV" does not match ".mkv", and WriteMovie then writes ASF.
bool EndsWith(const std::string& sText, std::string_view sEnd)
{
    return sText.size() >= sEnd.size() && sText.compare(sText.size() - sEnd.size(), sEnd.size(), sEnd) == 0;
}

} // namespace

ColourMatrix AssumedMatrix(uint32_t nWidth, uint32_t nHeight)
{
    return nWidth >= 1280 || nHeight > 576 ? ColourMatrix::BT709 : ColourMatrix::BT601;
}

// Starts from the defaults, which stay for settings without a line. A repeated setting replaces
// the earlier one, while scenes add up in their order. After a failure the movie holds a partial
// reading.
bool ParseMovie(std::string_view sText, Movie& movie, std::string& sError)
{
    movie = Movie{};
    std::istringstream lines{std::string(sText)};
    std::string sLine;
    for (int nLine = 1; std::getline(lines, sLine); ++nLine) {
        sLine = sLine.substr(0, sLine.find('#'));
        std::istringstream in(sLine);
        std::string sWord;
        if (!(in >> sWord))
            continue;
        bool bRead = false;
        if (sWord == "size") {
            bRead = in >> movie.nWidth >> movie.nHeight && movie.nWidth % 2 == 0 && movie.nWidth >= 16 &&
                    movie.nHeight >= 16 && movie.nWidth <= 1920 && movie.nHeight <= 1080;
        } else if (sWord == "rate") {
            bRead = in >> movie.nFramesPerSecond && movie.nFramesPerSecond >= 1 && movie.nFramesPerSecond <= 60;
        } else if (sWord == "sound") {
            bRead = in >> movie.nSampleRate && (movie.nSampleRate == 0 || movie.nSampleRate == 22050 ||
                                                movie.nSampleRate == 44100 || movie.nSampleRate == 48000);
        } else if (sWord == "colour") {
            std::string sMatrix;
            std::string sRange;
            bRead = in >> sMatrix >> sRange && (sMatrix == "bt601" || sMatrix == "bt709") &&
                    (sRange == "limited" || sRange == "full");
            movie.bColourGiven = true;
            movie.matrix = sMatrix == "bt709" ? ColourMatrix::BT709 : ColourMatrix::BT601;
            movie.bFullRange = sRange == "full";
        } else if (sWord == "scene") {
            Scene scene;
            bRead = in >> scene.fSeconds && scene.fSeconds > 0 && scene.fSeconds <= 60 &&
                    ReadColour(in, scene.aBackground) && ReadColour(in, scene.aBar) && in >> scene.fToneHz &&
                    scene.fToneHz >= 0 && scene.fToneHz < 20000;
            movie.scenes.push_back(scene);
        } else if (sWord == "turn") {
            bRead = in >> movie.nTurn && (movie.nTurn == 90 || movie.nTurn == 180 || movie.nTurn == 270);
        } else if (sWord == "tail") {
            bRead = in >> movie.fTailSeconds >> movie.fTailToneHz && movie.fTailSeconds > 0 &&
                    movie.fTailSeconds <= 60 && movie.fTailToneHz >= 0 && movie.fTailToneHz < 20000;
        } else {
            sError = "line " + std::to_string(nLine) + ": unknown word \"" + sWord + "\"";
            return false;
        }
        std::string sRest;
        // A word left over refuses the line too, which also catches a fraction where a whole
        // number is read: "rate 25.5" gives 25 and leaves ".5".
        if (!bRead || in >> sRest) {
            sError = "line " + std::to_string(nLine) + ": \"" + sWord + "\" does not read: " + sLine;
            return false;
        }
    }
    if (movie.scenes.empty()) {
        sError = "the movie has no scene";
        return false;
    }
    // Checked after the last line because "tail" may stand before "sound". Without a "sound" line
    // the default rate applies and the tail is accepted.
    if (movie.fTailSeconds > 0 && movie.nSampleRate == 0) {
        sError = "a tail of sound needs sound";
        return false;
    }
    return true;
}

bool WriteMovie(const Movie& movie, const std::string& sHostPath, std::string& sError)
{
    bool bMatroska = EndsWith(sHostPath, ".mkv");
    bool bMp4 = EndsWith(sHostPath, ".mp4");
    if (movie.nTurn != 0 && !bMp4) {
        sError = "a turn is written to MP4 only: write the movie to a .mp4 file";
        return false;
    }
    ColourMatrix matrix = MatrixOf(movie);
    // At 320 x 240 players assume bt601, so "bt601 limited" passes here and "bt709 limited" is
    // refused outside Matroska; at 1280 x 720 it is the other way round.
    if (!bMatroska && (movie.bFullRange || matrix != AssumedMatrix(movie.nWidth, movie.nHeight))) {
        sError = std::string(bMp4 ? "an MP4" : "a WMV") + " file as written here names no colours, and a player takes its pictures as limited range " +
                 std::string(AssumedMatrix(movie.nWidth, movie.nHeight) == ColourMatrix::BT709 ? "bt709" : "bt601") +
                 ": write these colours to a .mkv file";
        return false;
    }
    Encoding encoding;
    const char* pContainer = bMatroska ? "matroska" : bMp4 ? "mp4" : "asf";
    int nError = avformat_alloc_output_context2(&encoding.pOutput, nullptr, pContainer, sHostPath.c_str());
    if (nError < 0) {
        sError = std::string("no ") + pContainer + " writer: " + ErrorText(nError);
        return false;
    }
    AVRational pictureTime{1, static_cast<int>(movie.nFramesPerSecond)};

    encoding.pVideo = OpenEncoder(bMp4 ? "mpeg4" : "wmv2", sError);
    if (encoding.pVideo == nullptr)
        return false;
    AVCodecContext* pVideo = encoding.pVideo;
    pVideo->width = static_cast<int>(movie.nWidth);
    pVideo->height = static_cast<int>(movie.nHeight);
    pVideo->time_base = pictureTime;
    pVideo->framerate = av_inv_q(pictureTime);
    pVideo->pix_fmt = AV_PIX_FMT_YUV420P;
    pVideo->colorspace = matrix == ColourMatrix::BT709 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    pVideo->color_range = movie.bFullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    pVideo->gop_size = static_cast<int>(movie.nFramesPerSecond);
    pVideo->thread_count = 1;
    // A fixed fine quantiser keeps the colours near those asked for.
    pVideo->flags |= AV_CODEC_FLAG_QSCALE;
    pVideo->global_quality = FF_QP2LAMBDA * 2;
    // Such containers keep the encoder's setup data in their header. The encoder makes that data
    // as it opens, so the flag must be set before, and the stream's parameters copied after.
    if (encoding.pOutput->oformat->flags & AVFMT_GLOBALHEADER)
        pVideo->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((nError = avcodec_open2(pVideo, pVideo->codec, nullptr)) < 0) {
        sError = "cannot start the picture encoder: " + ErrorText(nError);
        return false;
    }
    encoding.pVideoStream = avformat_new_stream(encoding.pOutput, nullptr);
    avcodec_parameters_from_context(encoding.pVideoStream->codecpar, pVideo);
    encoding.pVideoStream->time_base = pictureTime;
    if (movie.nTurn != 0) {
        auto* pMatrix = reinterpret_cast<int32_t*>(
            av_stream_new_side_data(encoding.pVideoStream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        if (pMatrix == nullptr) {
            sError = "out of memory";
            return false;
        }
        av_display_rotation_set(pMatrix, -movie.nTurn); // the library turns clockwise
    }

    AVCodecContext* pAudio = nullptr;
    if (movie.nSampleRate != 0) {
        encoding.pAudio = OpenEncoder(bMp4 ? "aac" : "wmav2", sError);
        if (encoding.pAudio == nullptr)
            return false;
        pAudio = encoding.pAudio;
        pAudio->sample_rate = static_cast<int>(movie.nSampleRate);
        pAudio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        pAudio->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        pAudio->bit_rate = 128000;
        pAudio->time_base = AVRational{1, pAudio->sample_rate};
        if (encoding.pOutput->oformat->flags & AVFMT_GLOBALHEADER)
            pAudio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((nError = avcodec_open2(pAudio, pAudio->codec, nullptr)) < 0) {
            sError = "cannot start the sound encoder: " + ErrorText(nError);
            return false;
        }
        encoding.pAudioStream = avformat_new_stream(encoding.pOutput, nullptr);
        avcodec_parameters_from_context(encoding.pAudioStream->codecpar, pAudio);
        encoding.pAudioStream->time_base = pAudio->time_base;
    }

    // Encoded in memory first, so that only the file's own writing can fail on the disk, which
    // then leaves the movie that was there as it was.
    constexpr int IO_BUFFER_SIZE = 64 * 1024;
    // From av_malloc because the library may free or replace the buffer itself.
    auto* pBuffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER_SIZE));
    if (pBuffer != nullptr)
        encoding.pOutput->pb =
            avio_alloc_context(pBuffer, IO_BUFFER_SIZE, 1, &encoding.file, nullptr, MovieBytes::Write, MovieBytes::Seek);
    if (encoding.pOutput->pb == nullptr) {
        av_free(pBuffer);
        sError = "out of memory";
        return false;
    }
    encoding.pOutput->pb->seekable = AVIO_SEEKABLE_NORMAL;
    encoding.pOutput->flags |= AVFMT_FLAG_CUSTOM_IO;
    if ((nError = avformat_write_header(encoding.pOutput, nullptr)) < 0) {
        sError = "cannot write the header: " + ErrorText(nError);
        return false;
    }

    encoding.pPacket = av_packet_alloc();
    encoding.pPicture = av_frame_alloc();
    encoding.pPicture->format = pVideo->pix_fmt;
    encoding.pPicture->width = pVideo->width;
    encoding.pPicture->height = pVideo->height;
    av_frame_get_buffer(encoding.pPicture, 0);
    encoding.pConverter = sws_getContext(pVideo->width, pVideo->height, AV_PIX_FMT_RGB24, pVideo->width,
                                         pVideo->height, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    const int* pMatrix = sws_getCoefficients(matrix == ColourMatrix::BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    // RGB comes in with full range (1), and the pictures leave in the range asked for. Brightness
    // 0, and contrast and saturation of 1 << 16, which is 1.0 in 16.16 fixed point, change nothing
    // else.
    if (encoding.pConverter == nullptr ||
        sws_setColorspaceDetails(encoding.pConverter, pMatrix, 1, pMatrix, movie.bFullRange ? 1 : 0, 0, 1 << 16,
                                 1 << 16) < 0) {
        sError = "cannot convert the pictures' colours";
        return false;
    }
    encoding.rgb.resize(static_cast<size_t>(movie.nWidth) * movie.nHeight * 3);
    if (pAudio != nullptr) {
        encoding.pSound = av_frame_alloc();
        encoding.pSound->format = pAudio->sample_fmt;
        av_channel_layout_copy(&encoding.pSound->ch_layout, &pAudio->ch_layout);
        encoding.pSound->sample_rate = pAudio->sample_rate;
        // The opened encoder sets how many samples it takes at once, so sound is made in steps of
        // this size and can run past a scene's end by less than one step.
        encoding.pSound->nb_samples = pAudio->frame_size;
        av_frame_get_buffer(encoding.pSound, 0);
    }

    // Both counters run over the whole movie and are not set back for a scene, so the time stamps
    // keep rising and a tone that two scenes share goes on without a jump.
    int64_t nPicture = 0;
    int64_t nSample = 0;
    double fSceneStart = 0;
    // One frame of the sound encoder's size, of a tone.
    auto writeSound = [&](double fToneHz) {
        // The encoder may still hold the samples of the last call; this gives the frame a buffer
        // of its own before it is filled again.
        av_frame_make_writable(encoding.pSound);
        for (int i = 0; i < encoding.pSound->nb_samples; ++i) {
            double fTime = static_cast<double>(nSample + i) / pAudio->sample_rate;
            float fValue = static_cast<float>(0.25 * std::sin(2 * std::numbers::pi * fToneHz * fTime));
            reinterpret_cast<float*>(encoding.pSound->data[0])[i] = fValue;
            reinterpret_cast<float*>(encoding.pSound->data[1])[i] = fValue;
        }
        encoding.pSound->pts = nSample;
        nSample += encoding.pSound->nb_samples;
        return encoding.Encode(pAudio, encoding.pAudioStream, encoding.pSound, sError);
    };
    for (const Scene& scene : movie.scenes) {
        double fSceneEnd = fSceneStart + scene.fSeconds;
        // Pictures and sound of the scene, in the order of their times.
        for (;;) {
            // With 25 pictures a second, 44100 Hz and steps of 1024 samples, both start at 0 and
            // the picture goes first. Sound at 0 and 0.0232 follows, then picture 1 at 0.04, as
            // the sound has reached 0.0464.
            double fPictureTime = static_cast<double>(nPicture) / movie.nFramesPerSecond;
            double fSoundTime = pAudio != nullptr ? static_cast<double>(nSample) / pAudio->sample_rate : fSceneEnd;
            // The tolerance absorbs rounding in the sum of the scene lengths. At 10 pictures a
            // second, scenes of 0.1 and 0.2 end at 0.30000000000000004, and picture 3 at 0.3 would
            // otherwise still count as part of the second scene.
            if (fPictureTime >= fSceneEnd - 1e-9 && fSoundTime >= fSceneEnd - 1e-9)
                break;
            if (fPictureTime < fSceneEnd - 1e-9 && fPictureTime <= fSoundTime) {
                DrawPicture(movie, scene, (fPictureTime - fSceneStart) / scene.fSeconds, encoding.rgb);
                av_frame_make_writable(encoding.pPicture);
                const uint8_t* aSource[1] = {encoding.rgb.data()};
                int aPitch[1] = {static_cast<int>(movie.nWidth * 3)};
                sws_scale(encoding.pConverter, aSource, aPitch, 0, pVideo->height, encoding.pPicture->data,
                          encoding.pPicture->linesize);
                encoding.pPicture->pts = nPicture++;
                if (!encoding.Encode(pVideo, encoding.pVideoStream, encoding.pPicture, sError))
                    return false;
            } else if (!writeSound(scene.fToneHz)) {
                return false;
            }
        }
        fSceneStart = fSceneEnd;
    }
    // fSceneStart is now the end of the last scene. Without a tail the sound has got there already
    // and the loop does not run.
    while (pAudio != nullptr && static_cast<double>(nSample) / pAudio->sample_rate < fSceneStart + movie.fTailSeconds - 1e-9) {
        if (!writeSound(movie.fTailToneHz))
            return false;
    }
    // Encoders may hold frames back, so they are drained before the trailer; otherwise the last
    // pictures or sound would be missing.
    if (!encoding.Encode(pVideo, encoding.pVideoStream, nullptr, sError) ||
        (pAudio != nullptr && !encoding.Encode(pAudio, encoding.pAudioStream, nullptr, sError)))
        return false;
    if ((nError = av_write_trailer(encoding.pOutput)) < 0) {
        sError = "cannot finish the file: " + ErrorText(nError);
        return false;
    }
    // The last bytes may still sit in the I/O buffer and must reach encoding.file before it is
    // written out.
    avio_flush(encoding.pOutput->pb);
    return Platform::WriteWholeFile(sHostPath, encoding.file.bytes, sError);
}

// Changes the first match in place. One byte replaces one byte, so the sizes and positions that
// the file records still hold.
bool SetMatroskaMatrixNumber(std::vector<uint8_t>& bytes, uint8_t nMatrix)
{
    // The MatrixCoefficients element: its id 0x55B1, a size of one byte, the number.
    for (size_t i = 0; i + 3 < bytes.size(); ++i) {
        if (bytes[i] == 0x55 && bytes[i + 1] == 0xB1 && bytes[i + 2] == 0x81) {
            bytes[i + 3] = nMatrix;
            return true;
        }
    }
    return false;
}

} // namespace MovieWriter
