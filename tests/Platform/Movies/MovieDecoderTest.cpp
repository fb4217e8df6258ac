#include "Platform/Movies/MovieDecoder.h"

#include "Platform/Movies/TestMovies.h"
#include "Platform/System/DebugOutput.h"
#include "Support/DebugOutputCapture.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <fstream>
#include <sstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Platform;
using TestMovies::Colour;

constexpr Colour MOVIE_RED{200, 40, 40};
constexpr Colour MOVIE_GREEN{40, 200, 40};
constexpr Colour MOVIE_BLUE{40, 40, 200};

// What a run of decode steps handed out.
struct Decoded {
    std::vector<uint8_t> centreLumas; // of each picture, in order
    std::vector<TestMovies::Yuv> centres;
    std::vector<int64_t> pictureTimes;
    size_t nSoundBytes = 0;
    uint32_t nLastAnswer = MOVIE_OK;
};

// A caller's two packets for the decode steps, a picture of nPictureBytes and a sound buffer, with
// the sizes and the picture time that each step writes.
struct StepPackets {
    explicit StepPackets(size_t nPictureBytes) : picture(nPictureBytes) {}
    StepPackets(const StepPackets&) = delete;
    StepPackets& operator=(const StepPackets&) = delete;

    std::vector<uint8_t> picture;
    std::vector<uint8_t> sound = std::vector<uint8_t>(8192);
    uint32_t nPictureSize = 0;
    uint32_t nSoundSize = 0;
    int64_t nPictureTime = 0;
    MediaPacket video{picture.data(), static_cast<uint32_t>(picture.size()), &nPictureSize, nullptr, &nPictureTime};
    MediaPacket audio{sound.data(), static_cast<uint32_t>(sound.size()), &nSoundSize};
};

// Steps as the movie does, offering a picture packet until a picture is handed out and then only
// once the decoder asks for one, until it answers the end or fails. bEveryStep offers one at
// every step instead.
Decoded DecodeAll(MovieDecoder* pDecoder, bool bEveryStep = false)
{
    MovieVideoInfo info;
    MovieDecoderGetVideoInfo(pDecoder, info);
    StepPackets packets(static_cast<size_t>(info.nWidth) * info.nHeight * 2);
    Decoded decoded;
    bool bOffer = true;
    for (int i = 0; i < 100000 && decoded.nLastAnswer == MOVIE_OK; ++i) {
        packets.nPictureSize = 0; // a packet not offered is not written
        decoded.nLastAnswer = MovieDecoderDecode(pDecoder, bOffer ? &packets.video : nullptr, &packets.audio);
        EXPECT_FALSE(packets.nPictureSize > 0 && packets.nSoundSize > 0) << "one step fills one packet";
        if (decoded.nLastAnswer == MOVIE_NEED_PICTURE && !bOffer) {
            bOffer = true;
            decoded.nLastAnswer = MOVIE_OK;
            continue;
        }
        bOffer = bEveryStep || (bOffer && packets.nPictureSize == 0);
        if (packets.nPictureSize > 0) {
            size_t nCentre = (static_cast<size_t>(info.nHeight / 2) * info.nWidth + info.nWidth / 2) * 2;
            const uint8_t* pCentre = &packets.picture[nCentre];
            decoded.centreLumas.push_back(pCentre[0]);
            // The centre is the first pixel of a pair: luma 0, U, luma 1, V.
            decoded.centres.push_back({pCentre[0], pCentre[1], pCentre[3]});
            decoded.pictureTimes.push_back(packets.nPictureTime);
        }
        decoded.nSoundBytes += packets.nSoundSize;
    }
    return decoded;
}

// The lines of the debugger output, taken from stderr by a hook, and what still reaches stderr.
class HookedOutput {
public:
    HookedOutput()
    {
        s_sText.clear();
        DebugOutputFlush(); // what an earlier test held back goes out before the capture
        testing::internal::CaptureStderr();
        m_pPrevious = SetDebugOutputHook(&Collect);
    }
    ~HookedOutput()
    {
        SetDebugOutputHook(m_pPrevious);
        if (!m_bStderrTaken)
            testing::internal::GetCapturedStderr();
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(s_sText);
        for (std::string sLine; std::getline(in, sLine);)
            lines.push_back(sLine);
        return lines;
    }
    std::string Stderr()
    {
        m_bStderrTaken = true;
        return testing::internal::GetCapturedStderr();
    }

private:
    static void Collect(const char* pText) { s_sText += pText; }
    static inline std::string s_sText;
    DebugOutputHook m_pPrevious = nullptr;
    bool m_bStderrTaken = false;
};

class MovieDecoderTest : public testing::Test {
protected:
    // Writes the movie into the drive as "D:\Data\m.wmv" and opens it.
    MovieDecoder* Open(const MovieWriter::Movie& movie)
    {
        TestMovies::Write(movie, m_Drive.HostFolder() + "/Data/m.wmv");
        MovieDecoder* pDecoder = nullptr;
        EXPECT_EQ(MOVIE_OK, MovieDecoderCreate("D:\\Data\\m.wmv", &pDecoder));
        return pDecoder;
    }

    TestSupport::TempDrive m_Drive;
};

// The centre of each picture in the overlay's colours: studio-range BT.601 of the colour drawn.
void ExpectCentres(const Decoded& decoded, std::span<const Colour> colours)
{
    ASSERT_EQ(colours.size(), decoded.centres.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(i);
        TestMovies::Yuv expected = TestMovies::YuvOf(colours[i]);
        EXPECT_NEAR(expected.y, decoded.centres[i].y, 2);
        EXPECT_NEAR(expected.u, decoded.centres[i].u, 2);
        EXPECT_NEAR(expected.v, decoded.centres[i].v, 2);
    }
}

TEST_F(MovieDecoderTest, PicturesComeInTimeOrderWithTheirColoursAndTheSoundBesideThem)
{
    MovieDecoder* pDecoder = Open(TestMovies::SolidColours({MOVIE_RED, MOVIE_GREEN, MOVIE_BLUE}, 3, 10, 44100));
    ASSERT_NE(nullptr, pDecoder);
    MovieVideoInfo info;
    MovieDecoderGetVideoInfo(pDecoder, info);
    EXPECT_EQ(64u, info.nWidth);
    EXPECT_EQ(48u, info.nHeight);
    EXPECT_EQ(16u, info.nBitsPerPixel);
    WaveFormat format;
    MovieDecoderGetAudioFormat(pDecoder, format);
    EXPECT_EQ(2, format.nChannels);
    EXPECT_EQ(44100u, format.nSamplesPerSec);
    EXPECT_EQ(4, format.nBlockAlign);

    Decoded decoded = DecodeAll(pDecoder);
    MovieDecoderRelease(pDecoder);
    EXPECT_EQ(MOVIE_END, decoded.nLastAnswer);
    ASSERT_EQ(9u, decoded.centreLumas.size());
    const Colour colours[3] = {MOVIE_RED, MOVIE_GREEN, MOVIE_BLUE};
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(TestMovies::LumaOf(colours[i / 3]), decoded.centreLumas[i], 6);
        EXPECT_NEAR(static_cast<double>(i) * 1000000, static_cast<double>(decoded.pictureTimes[i]), 1000);
    }
    // 0.9 s of 16-bit stereo; a decoder may hand out a few ms less or more.
    EXPECT_NEAR(0.9 * 44100 * 4, static_cast<double>(decoded.nSoundBytes), 0.1 * 44100 * 4);
}

// Without a picture packet the decoder hands out the sound and then waits for a picture packet;
// the end is answered only once a picture packet is offered, after the last picture.
TEST_F(MovieDecoderTest, APictureWaitsForItsPacketAndTheEndComesAfterTheLastPicture)
{
    MovieDecoder* pDecoder = Open(TestMovies::SolidColours({MOVIE_RED}, 2, 10, 22050));
    ASSERT_NE(nullptr, pDecoder);
    StepPackets packets(64 * 48 * 2);

    int nPictures = 0;
    std::vector<uint32_t> answersWithoutPicture;
    for (int nStep = 0; nStep < 1000; ++nStep) {
        uint32_t nAnswer = MovieDecoderDecode(pDecoder, nullptr, &packets.audio);
        answersWithoutPicture.push_back(nAnswer);
        if (nAnswer == MOVIE_OK) {
            EXPECT_GT(packets.nSoundSize, 0u);
            continue;
        }
        ASSERT_EQ(MOVIE_NEED_PICTURE, nAnswer);
        nAnswer = MovieDecoderDecode(pDecoder, &packets.video, &packets.audio);
        if (nAnswer == MOVIE_END)
            break;
        ASSERT_EQ(MOVIE_OK, nAnswer);
        if (packets.nPictureSize > 0)
            ++nPictures;
    }
    MovieDecoderRelease(pDecoder);
    EXPECT_EQ(2, nPictures);
    EXPECT_EQ(MOVIE_NEED_PICTURE, answersWithoutPicture.back()) << "the end waits for a picture packet";
}

// A step with a sound packet gets sound as long as the file has any, however far ahead of the
// next picture, so a caller can keep seconds of sound queued; the pictures then come in order
// with their times.
TEST_F(MovieDecoderTest, SoundIsHandedOutAheadOfThePicturesAsFarAsSoundPacketsAreOffered)
{
    MovieDecoder* pDecoder = Open(TestMovies::SolidColours({MOVIE_RED, MOVIE_BLUE}, 25, 25, 44100));
    ASSERT_NE(nullptr, pDecoder);
    StepPackets packets(64 * 48 * 2);

    size_t nSoundBytes = 0;
    uint32_t nAnswer = MOVIE_OK;
    for (int nStep = 0; nStep < 1000 && nAnswer == MOVIE_OK; ++nStep) {
        nAnswer = MovieDecoderDecode(pDecoder, nullptr, &packets.audio);
        nSoundBytes += packets.nSoundSize;
    }
    EXPECT_EQ(MOVIE_NEED_PICTURE, nAnswer);
    // All 2 s before the first picture; a decoder may hand out a few ms less or more.
    EXPECT_NEAR(2.0 * 44100 * 4, static_cast<double>(nSoundBytes), 0.05 * 44100 * 4);

    std::vector<int64_t> times;
    for (int nStep = 0; nStep < 1000; ++nStep) {
        nAnswer = MovieDecoderDecode(pDecoder, &packets.video, &packets.audio);
        if (nAnswer != MOVIE_OK)
            break;
        EXPECT_EQ(0u, packets.nSoundSize) << "the sound has all been handed out";
        times.push_back(packets.nPictureTime);
    }
    MovieDecoderRelease(pDecoder);
    EXPECT_EQ(MOVIE_END, nAnswer);
    ASSERT_EQ(50u, times.size());
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(static_cast<double>(i) * 400000, static_cast<double>(times[i]), 1000) << i;
}

// Sound that runs on after the last picture (a still with a soundtrack) is handed out whole,
// to steps with a picture packet or without, and the end comes only after it, in every
// container the writer makes.
TEST_F(MovieDecoderTest, SoundAfterTheLastPictureIsHandedOutWholeBeforeTheEnd)
{
    MovieWriter::Movie movie = TestMovies::SolidColours({MOVIE_RED}, 1, 25, 22050);
    movie.fTailSeconds = 2;
    constexpr double BYTES_PER_SECOND = 22050 * 4;
    for (const char* pFile : {"still.wmv", "still.mkv", "still.mp4"}) {
        for (bool bEveryStep : {false, true}) {
            SCOPED_TRACE(std::string(pFile) + (bEveryStep ? ", a picture packet every step" : ", as the movie steps"));
            TestMovies::Write(movie, m_Drive.HostFolder() + "/Data/" + pFile);
            MovieDecoder* pDecoder = nullptr;
            ASSERT_EQ(MOVIE_OK, MovieDecoderCreate((std::string("D:\\Data\\") + pFile).c_str(), &pDecoder));
            Decoded decoded = DecodeAll(pDecoder, bEveryStep);
            EXPECT_EQ("", MovieDecoderGetFault(pDecoder));
            MovieDecoderRelease(pDecoder);
            EXPECT_EQ(MOVIE_END, decoded.nLastAnswer);
            EXPECT_EQ(1u, decoded.centreLumas.size());
            // 0.04 s beside the picture and 2 s after it; decoders hand out a few ms more or less.
            EXPECT_NEAR(2.04 * BYTES_PER_SECOND, static_cast<double>(decoded.nSoundBytes), 0.05 * BYTES_PER_SECOND);
        }
    }
}

// Sound after the last picture longer than the decoder holds at once (a song with its cover art)
// is read on as it is handed out, none of it dropped.
TEST_F(MovieDecoderTest, SoundLongerThanTheDecodersBufferIsHandedOutWhole)
{
    MovieWriter::Movie movie = TestMovies::SolidColours({MOVIE_GREEN}, 1, 25, 48000);
    movie.fTailSeconds = 50;
    MovieDecoder* pDecoder = Open(movie);
    ASSERT_NE(nullptr, pDecoder);
    Decoded decoded = DecodeAll(pDecoder);
    MovieDecoderRelease(pDecoder);
    EXPECT_EQ(MOVIE_END, decoded.nLastAnswer);
    EXPECT_EQ(1u, decoded.centreLumas.size());
    constexpr double BYTES_PER_SECOND = 48000 * 4;
    EXPECT_NEAR(50.04 * BYTES_PER_SECOND, static_cast<double>(decoded.nSoundBytes), 0.05 * BYTES_PER_SECOND);
}

// A caller without a free sound packet offers none: sound that comes next waits, with a picture
// packet offered or not, and the end comes once a sound packet has taken the rest.
TEST_F(MovieDecoderTest, WithoutASoundPacketSoundWaitsAndTheEndComesAfterIt)
{
    MovieWriter::Movie movie = TestMovies::SolidColours({MOVIE_RED}, 1, 10, 22050);
    movie.fTailSeconds = 2;
    MovieDecoder* pDecoder = Open(movie);
    ASSERT_NE(nullptr, pDecoder);
    StepPackets packets(64 * 48 * 2);
    EXPECT_EQ(MOVIE_OK, MovieDecoderDecode(pDecoder, &packets.video, nullptr));
    EXPECT_EQ(packets.picture.size(), packets.nPictureSize);
    EXPECT_EQ(MOVIE_NEED_SOUND, MovieDecoderDecode(pDecoder, nullptr, nullptr));
    EXPECT_EQ(MOVIE_NEED_SOUND, MovieDecoderDecode(pDecoder, &packets.video, nullptr));
    EXPECT_EQ(0u, packets.nPictureSize);
    uint32_t nAnswer = MOVIE_OK;
    int nSoundSteps = 0;
    for (; nSoundSteps < 1000 && nAnswer == MOVIE_OK; ++nSoundSteps)
        nAnswer = MovieDecoderDecode(pDecoder, nullptr, &packets.audio);
    EXPECT_EQ(MOVIE_NEED_PICTURE, nAnswer) << "the end waits for a picture packet";
    EXPECT_GT(nSoundSteps, 20);
    EXPECT_EQ(MOVIE_END, MovieDecoderDecode(pDecoder, &packets.video, nullptr));
    MovieDecoderRelease(pDecoder);
}

// A movie of raw 4:2:0 pictures and 16-bit stereo sound, in FFmpeg's NUT container: each picture's
// packet is as large as the picture, so a few seconds make tens of megabytes of packets. The
// sound runs beside the pictures, one packet a picture.
void WriteRawPictureMovie(const std::string& sHostPath, int nWidth, int nHeight, int nPictures, int nRate,
                          int nSampleRate)
{
    AVFormatContext* pFormat = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&pFormat, nullptr, "nut", sHostPath.c_str()), 0);
    AVStream* pPictures = avformat_new_stream(pFormat, nullptr);
    AVStream* pSound = avformat_new_stream(pFormat, nullptr);
    ASSERT_TRUE(pPictures != nullptr && pSound != nullptr);
    pPictures->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    pPictures->codecpar->codec_id = AV_CODEC_ID_RAWVIDEO;
    pPictures->codecpar->format = AV_PIX_FMT_YUV420P;
    // The container names raw pictures' layout by its tag alone.
    pPictures->codecpar->codec_tag = avcodec_pix_fmt_to_codec_tag(AV_PIX_FMT_YUV420P);
    pPictures->codecpar->width = nWidth;
    pPictures->codecpar->height = nHeight;
    pPictures->time_base = {1, nRate};
    pSound->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    pSound->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
    pSound->codecpar->sample_rate = nSampleRate;
    av_channel_layout_default(&pSound->codecpar->ch_layout, 2);
    pSound->time_base = {1, nSampleRate};
    ASSERT_GE(avio_open(&pFormat->pb, sHostPath.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(pFormat, nullptr), 0);
    const int nPictureBytes = nWidth * nHeight * 3 / 2;
    const int nSoundFrames = nSampleRate / nRate;
    AVPacket* pPacket = av_packet_alloc();
    for (int i = 0; i < nPictures; ++i) {
        for (auto [pStream, nBytes, nTime] : {std::tuple{pPictures, nPictureBytes, int64_t{i}},
                                             std::tuple{pSound, nSoundFrames * 4, int64_t{i} * nSoundFrames}}) {
            ASSERT_GE(av_new_packet(pPacket, nBytes), 0);
            std::memset(pPacket->data, pStream == pPictures ? 0x80 : 0, static_cast<size_t>(nBytes));
            pPacket->stream_index = pStream->index;
            pPacket->pts = pPacket->dts = av_rescale_q(nTime, pStream == pPictures ? AVRational{1, nRate}
                                                                                   : AVRational{1, nSampleRate},
                                                       pStream->time_base);
            pPacket->duration = av_rescale_q(1, {1, nRate}, pStream->time_base);
            pPacket->flags |= AV_PKT_FLAG_KEY;
            ASSERT_GE(av_interleaved_write_frame(pFormat, pPacket), 0);
        }
    }
    av_packet_free(&pPacket);
    ASSERT_GE(av_write_trailer(pFormat), 0);
    avio_closep(&pFormat->pb);
    avformat_free_context(pFormat);
}

// Sound is read ahead of the pictures only while their packets, waiting undecoded meanwhile, hold
// less than 32 MiB: a caller that takes sound alone then meets the next picture, and the rest of
// the movie still comes whole.
TEST_F(MovieDecoderTest, PicturePacketsWaitingBehindTheSoundHoldAt32MiB)
{
    constexpr int WIDTH = 1280;
    constexpr int HEIGHT = 720;
    constexpr int PICTURES = 40;
    constexpr int RATE = 25;
    constexpr int SAMPLE_RATE = 44100;
    constexpr double PICTURE_BYTES = WIDTH * HEIGHT * 3 / 2;
    constexpr double BOUND = 32 << 20;
    constexpr double SOUND_BYTES_PER_PICTURE = SAMPLE_RATE / RATE * 4;
    std::filesystem::create_directories(m_Drive.HostFolder() + "/Data");
    ASSERT_NO_FATAL_FAILURE(
        WriteRawPictureMovie(m_Drive.HostFolder() + "/Data/raw.nut", WIDTH, HEIGHT, PICTURES, RATE, SAMPLE_RATE));
    MovieDecoder* pDecoder = nullptr;
    ASSERT_EQ(MOVIE_OK, MovieDecoderCreate("D:\\Data\\raw.nut", &pDecoder));
    StepPackets packets(size_t{WIDTH} * HEIGHT * 2);

    size_t nAhead = 0;
    uint32_t nAnswer = MOVIE_OK;
    for (int nStep = 0; nStep < 10000 && nAnswer == MOVIE_OK; ++nStep) {
        nAnswer = MovieDecoderDecode(pDecoder, nullptr, &packets.audio);
        nAhead += packets.nSoundSize;
    }
    EXPECT_EQ(MOVIE_NEED_PICTURE, nAnswer);
    // The sound beside the pictures whose packets fill the bound, give or take a picture's worth
    // (the first picture is decoded at the start, and the last packet read passes the bound).
    const double fPicturesWaiting = BOUND / PICTURE_BYTES;
    EXPECT_LE(static_cast<double>(nAhead), (fPicturesWaiting + 2) * SOUND_BYTES_PER_PICTURE);
    EXPECT_GE(static_cast<double>(nAhead), (fPicturesWaiting - 1) * SOUND_BYTES_PER_PICTURE);

    Decoded rest = DecodeAll(pDecoder);
    EXPECT_EQ("", MovieDecoderGetFault(pDecoder));
    MovieDecoderRelease(pDecoder);
    EXPECT_EQ(MOVIE_END, rest.nLastAnswer);
    EXPECT_EQ(static_cast<size_t>(PICTURES), rest.centreLumas.size());
    EXPECT_NEAR(PICTURES * SOUND_BYTES_PER_PICTURE, static_cast<double>(nAhead + rest.nSoundBytes),
                SOUND_BYTES_PER_PICTURE);
}

// The scaler stores in wide steps: a packet of exactly width x height x 2 bytes is still the only
// memory written, whatever the width, and holds the picture.
TEST_F(MovieDecoderTest, APicturePacketIsWrittenNoFurtherThanItsSize)
{
    constexpr size_t GUARD = 64;
    constexpr uint8_t MARK = 0x5C;
    for (uint32_t nWidth : {16u, 18u, 22u, 30u, 34u, 66u}) {
        SCOPED_TRACE(nWidth);
        MovieWriter::Movie movie = TestMovies::SolidColours({MOVIE_GREEN}, 1, 10, 0);
        movie.nWidth = nWidth;
        movie.nHeight = 16;
        MovieDecoder* pDecoder = Open(movie);
        ASSERT_NE(nullptr, pDecoder);
        const uint32_t nSize = nWidth * 16 * 2;
        std::vector<uint8_t> buffer(nSize + GUARD, MARK);
        uint32_t nPictureSize = 0;
        MediaPacket video{buffer.data(), nSize, &nPictureSize};
        EXPECT_EQ(MOVIE_OK, MovieDecoderDecode(pDecoder, &video, nullptr));
        MovieDecoderRelease(pDecoder);
        EXPECT_EQ(nSize, nPictureSize);
        EXPECT_NEAR(TestMovies::LumaOf(MOVIE_GREEN), buffer[(8 * nWidth + nWidth / 2) * 2], 6);
        EXPECT_EQ(std::vector<uint8_t>(GUARD, MARK), std::vector<uint8_t>(buffer.begin() + nSize, buffer.end()));
    }
}

TEST_F(MovieDecoderTest, ASilentMovieHandsOutPicturesOnly)
{
    MovieDecoder* pDecoder = Open(TestMovies::SolidColours({MOVIE_GREEN, MOVIE_BLUE}, 2, 25, 0));
    ASSERT_NE(nullptr, pDecoder);
    Decoded decoded = DecodeAll(pDecoder);
    MovieDecoderRelease(pDecoder);
    EXPECT_EQ(MOVIE_END, decoded.nLastAnswer);
    EXPECT_EQ(4u, decoded.centreLumas.size());
    EXPECT_EQ(0u, decoded.nSoundBytes);
}

TEST_F(MovieDecoderTest, MissingFilesAndPathsOutsideTheDriveAreRefusedWithAMessage)
{
    for (const char* pPath : {"D:\\Data\\missing.wmv", "D:\\..\\outside.wmv", "C:\\movie.wmv"}) {
        SCOPED_TRACE(pPath);
        TestSupport::DebugOutputCapture output;
        MovieDecoder* pDecoder = nullptr;
        EXPECT_EQ(MOVIE_FAILED, MovieDecoderCreate(pPath, &pDecoder));
        EXPECT_EQ(nullptr, pDecoder);
        EXPECT_NE(std::string::npos, output.Text().find(std::string("Movie ") + pPath + ": cannot be opened"))
            << output.Text();
    }
}

// Every damaged form is refused with a message, or read up to where it breaks; none crashes.
TEST_F(MovieDecoderTest, DamagedFilesAreRefusedOrEndEarly)
{
    std::string sPath = m_Drive.HostFolder() + "/Data/good.wmv";
    TestMovies::Write(TestMovies::SolidColours({MOVIE_RED, MOVIE_BLUE}, 3, 10, 22050), sPath);
    const std::vector<uint8_t> good = TestMovies::ReadBytes(sPath);
    ASSERT_GT(good.size(), 1000u);

    std::vector<uint8_t> flipped = good;
    for (size_t i = flipped.size() / 3; i < flipped.size(); i += 97)
        flipped[i] ^= 0x5A;
    std::vector<uint8_t> garbage(4096);
    std::srand(7);
    for (uint8_t& byte : garbage)
        byte = static_cast<uint8_t>(std::rand());
    const std::string sText = "<tavPackage>not a movie</tavPackage>";
    struct Case {
        const char* pName;
        std::vector<uint8_t> bytes;
        bool bRefused; // must fail at opening
    };
    const Case cases[] = {
        {"empty", {}, true},
        {"one byte", {0x30}, true},
        {"garbage", garbage, true},
        {"text", std::vector<uint8_t>(sText.begin(), sText.end()), true},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 200), false},
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2)), false},
        {"flipped bytes", flipped, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pName);
        TestSupport::DebugOutputCapture output;
        MovieDecoder* pDecoder = nullptr;
        uint32_t nResult = MovieDecoderCreateFromMemory(test.bytes, test.pName, &pDecoder);
        if (nResult != MOVIE_OK) {
            EXPECT_EQ(MOVIE_FAILED, nResult);
            EXPECT_EQ(nullptr, pDecoder);
            EXPECT_NE(std::string::npos, output.Text().find(std::string("Movie ") + test.pName + ": ")) << output.Text();
            continue;
        }
        EXPECT_FALSE(test.bRefused) << "opened";
        Decoded decoded = DecodeAll(pDecoder);
        MovieDecoderRelease(pDecoder);
        EXPECT_NE(MOVIE_OK, decoded.nLastAnswer);
        EXPECT_LE(decoded.centreLumas.size(), 6u);
        // One that ends early says so, once.
        size_t nEndLines = 0;
        for (size_t nAt = output.Text().find(std::string("Movie ") + test.pName + ": ended"); nAt != std::string::npos;
             nAt = output.Text().find(std::string("Movie ") + test.pName + ": ended", nAt + 1))
            ++nEndLines;
        EXPECT_EQ(decoded.centreLumas.size() < 6 ? 1u : 0u, nEndLines) << output.Text();
    }
}

} // namespace

// The overlay takes studio-range BT.601: pictures of other colour matrices and ranges are
// converted, from what the stream names, or, where it names nothing, from what players assume of
// its size.
TEST_F(MovieDecoderTest, PicturesAreConvertedFromTheColoursTheStreamNames)
{
    struct Case {
        const char* pFile;
        uint32_t nWidth, nHeight;
        bool bColourGiven;
        MovieWriter::ColourMatrix matrix;
        bool bFullRange;
    };
    const Case cases[] = {
        {"bt601-limited.mkv", 64, 48, true, MovieWriter::ColourMatrix::BT601, false},
        {"bt601-full.mkv", 64, 48, true, MovieWriter::ColourMatrix::BT601, true},
        {"bt709-limited.mkv", 64, 48, true, MovieWriter::ColourMatrix::BT709, false},
        {"bt709-full.mkv", 64, 48, true, MovieWriter::ColourMatrix::BT709, true},
        {"unnamed-sd.wmv", 64, 48, false, MovieWriter::ColourMatrix::BT601, false},
        {"unnamed-hd.wmv", 1280, 720, false, MovieWriter::ColourMatrix::BT709, false},
    };
    const Colour colours[] = {MOVIE_RED, {40, 200, 120}, {230, 220, 30}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pFile);
        MovieWriter::Movie movie = TestMovies::SolidColours({colours[0], colours[1], colours[2]}, 1, 10, 0);
        movie.nWidth = test.nWidth;
        movie.nHeight = test.nHeight;
        movie.bColourGiven = test.bColourGiven;
        movie.matrix = test.matrix;
        movie.bFullRange = test.bFullRange;
        TestMovies::Write(movie, m_Drive.HostFolder() + "/Data/" + test.pFile);
        MovieDecoder* pDecoder = nullptr;
        ASSERT_EQ(MOVIE_OK, MovieDecoderCreate((std::string("D:\\Data\\") + test.pFile).c_str(), &pDecoder));
        Decoded decoded = DecodeAll(pDecoder);
        MovieDecoderRelease(pDecoder);
        ExpectCentres(decoded, colours);
    }
}

// A movie cut short says how far it got in one line of its own; the decoding library's messages
// come out on the same output, led by the file, never raw on stderr.
TEST_F(MovieDecoderTest, AMovieCutShortSaysInOneLineHowFarItGot)
{
    MovieWriter::Movie movie;
    movie.nWidth = 160;
    movie.nHeight = 120;
    movie.nSampleRate = 0;
    movie.scenes.push_back({1.0, {16, 24, 72}, {240, 200, 48}, 0});
    movie.scenes.push_back({1.0, {72, 16, 24}, {48, 200, 240}, 0});
    const size_t nWhole = 50; // pictures
    struct Case {
        const char* pFile;
        bool bCut; // to its first half
        const char* pEnd; // how the line about its end begins; nullptr: no such line
    };
    const Case cases[] = {
        {"whole.wmv", false, nullptr},
        {"whole.mkv", false, nullptr},
        // An ASF file cut short no longer names its length: the damaged last picture tells.
        {"cut.wmv", true, "ended after "},
        {"cut.mkv", true, "ended early after "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pFile);
        std::string sHostPath = m_Drive.HostFolder() + "/Data/" + test.pFile;
        TestMovies::Write(movie, sHostPath);
        if (test.bCut) {
            std::vector<uint8_t> bytes = TestMovies::ReadBytes(sHostPath);
            std::ofstream(sHostPath, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
        }
        const std::string sName = std::string("D:\\Data\\") + test.pFile;
        HookedOutput output;
        MovieDecoder* pDecoder = nullptr;
        ASSERT_EQ(MOVIE_OK, MovieDecoderCreate(sName.c_str(), &pDecoder));
        Decoded decoded = DecodeAll(pDecoder);
        MovieDecoderRelease(pDecoder);
        EXPECT_EQ(MOVIE_END, decoded.nLastAnswer);
        EXPECT_EQ("", output.Stderr());

        size_t nShown = decoded.centreLumas.size();
        std::vector<std::string> endLines;
        for (const std::string& sLine : output.Lines()) {
            EXPECT_EQ(0u, sLine.rfind("Movie " + sName + ": ", 0)) << sLine;
            if (sLine.find(": ended") != std::string::npos || sLine.find(": stopped") != std::string::npos)
                endLines.push_back(sLine);
        }
        if (test.pEnd == nullptr) {
            EXPECT_EQ(nWhole, nShown);
            EXPECT_TRUE(endLines.empty()) << endLines.front();
            continue;
        }
        EXPECT_LT(nShown, nWhole);
        ASSERT_EQ(1u, endLines.size());
        EXPECT_EQ(0u, endLines[0].rfind("Movie " + sName + ": " + test.pEnd + std::to_string(nShown) + " picture", 0))
            << endLines[0];
    }
}

// A phone held upright stores its pictures on their side and names the turn in the display
// matrix: the decoder hands them out turned, at the turned size. The first picture's bar lies
// along the stored left edge, which a turn carries to another edge.
TEST_F(MovieDecoderTest, AMovieHeldUprightIsHandedOutTurned)
{
    struct Case {
        int nTurn;
        uint32_t nWidth, nHeight;
        const char* pBarEdge;
    };
    const Case cases[] = {
        {0, 64, 48, "left"},
        {90, 48, 64, "bottom"},
        {180, 64, 48, "right"},
        {270, 48, 64, "top"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.nTurn);
        MovieWriter::Movie movie = TestMovies::SolidColours({MOVIE_GREEN}, 2, 10, 22050);
        movie.scenes[0].aBar[0] = MOVIE_RED.r;
        movie.scenes[0].aBar[1] = MOVIE_RED.g;
        movie.scenes[0].aBar[2] = MOVIE_RED.b;
        movie.nTurn = test.nTurn;
        const std::string sFile = "turned" + std::to_string(test.nTurn) + ".mp4";
        TestMovies::Write(movie, m_Drive.HostFolder() + "/Data/" + sFile);
        MovieDecoder* pDecoder = nullptr;
        ASSERT_EQ(MOVIE_OK, MovieDecoderCreate(("D:\\Data\\" + sFile).c_str(), &pDecoder));
        MovieVideoInfo info;
        MovieDecoderGetVideoInfo(pDecoder, info);
        EXPECT_EQ(test.nWidth, info.nWidth);
        EXPECT_EQ(test.nHeight, info.nHeight);
        std::vector<uint8_t> picture(static_cast<size_t>(info.nWidth) * info.nHeight * 2);
        uint32_t nPictureSize = 0;
        MediaPacket video{picture.data(), static_cast<uint32_t>(picture.size()), &nPictureSize};
        uint32_t nAnswer = MOVIE_OK;
        while (nAnswer == MOVIE_OK && nPictureSize == 0)
            nAnswer = MovieDecoderDecode(pDecoder, &video, nullptr);
        MovieDecoderRelease(pDecoder);
        ASSERT_EQ(MOVIE_OK, nAnswer);
        ASSERT_EQ(picture.size(), nPictureSize);
        // Lumas two pixels in from the middle of each edge.
        auto LumaAt = [&](uint32_t x, uint32_t y) { return picture[(static_cast<size_t>(y) * info.nWidth + x) * 2]; };
        const std::pair<const char*, uint8_t> edges[] = {
            {"left", LumaAt(2, info.nHeight / 2)},
            {"right", LumaAt(info.nWidth - 3, info.nHeight / 2)},
            {"top", LumaAt(info.nWidth / 2, 2)},
            {"bottom", LumaAt(info.nWidth / 2, info.nHeight - 3)},
        };
        for (const auto& [pEdge, nLuma] : edges) {
            SCOPED_TRACE(pEdge);
            EXPECT_NEAR(TestMovies::LumaOf(std::string(pEdge) == test.pBarEdge ? MOVIE_RED : MOVIE_GREEN), nLuma, 8);
        }
    }
}

// A file may name a colour matrix by a number that the library has no name for (a damaged file,
// or one of a later standard): it is read as the size's default, as players read it.
TEST_F(MovieDecoderTest, AnUnknownColourMatrixIsTheSizesDefault)
{
    const Colour colours[] = {MOVIE_RED, {40, 200, 120}, {230, 220, 30}};
    MovieWriter::Movie movie = TestMovies::SolidColours({colours[0], colours[1], colours[2]}, 1, 10, 0);
    movie.bColourGiven = true;
    movie.matrix = MovieWriter::ColourMatrix::BT601;
    const std::string sHostPath = m_Drive.HostFolder() + "/Data/unknown-matrix.mkv";
    TestMovies::Write(movie, sHostPath);
    std::vector<uint8_t> bytes = TestMovies::ReadBytes(sHostPath);
    ASSERT_TRUE(MovieWriter::SetMatroskaMatrixNumber(bytes, 254));
    MovieDecoder* pDecoder = nullptr;
    ASSERT_EQ(MOVIE_OK, MovieDecoderCreateFromMemory(bytes, "unknown-matrix.mkv", &pDecoder));
    Decoded decoded = DecodeAll(pDecoder);
    EXPECT_EQ("", MovieDecoderGetFault(pDecoder));
    MovieDecoderRelease(pDecoder);
    ExpectCentres(decoded, colours);
}
