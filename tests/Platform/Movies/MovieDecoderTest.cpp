#include "Platform/Movies/MovieDecoder.h"

#include "Platform/Movies/TestMovies.h"
#include "Support/DebugOutputCapture.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using TestMovies::Colour;

constexpr Colour RED{200, 40, 40};
constexpr Colour GREEN{40, 200, 40};
constexpr Colour BLUE{40, 40, 200};

// What a run of decode steps handed out.
struct Decoded {
    std::vector<uint8_t> centreLumas; // of each picture, in order
    std::vector<int64_t> pictureTimes;
    size_t nSoundBytes = 0;
    uint32_t nLastAnswer = MOVIE_OK;
};

// Steps as the movie does, offering a picture packet until a picture is handed out and then only
// once the decoder asks for one, until it answers the end or fails. bEveryStep offers one at
// every step instead.
Decoded DecodeAll(MovieDecoder* pDecoder, bool bEveryStep = false)
{
    MovieVideoInfo info;
    MovieDecoderGetVideoInfo(pDecoder, info);
    std::vector<uint8_t> picture(static_cast<size_t>(info.nWidth) * info.nHeight * 2);
    std::vector<uint8_t> sound(8192);
    uint32_t nPictureSize = 0;
    uint32_t nSoundSize = 0;
    int64_t nPictureTime = 0;
    MediaPacket video{picture.data(), static_cast<uint32_t>(picture.size()), &nPictureSize, nullptr, &nPictureTime};
    MediaPacket audio{sound.data(), static_cast<uint32_t>(sound.size()), &nSoundSize};
    Decoded decoded;
    bool bOffer = true;
    for (int i = 0; i < 100000 && decoded.nLastAnswer == MOVIE_OK; ++i) {
        nPictureSize = 0; // a packet not offered is not written
        decoded.nLastAnswer = MovieDecoderDecode(pDecoder, bOffer ? &video : nullptr, &audio);
        EXPECT_FALSE(nPictureSize > 0 && nSoundSize > 0) << "one step fills one packet";
        if (decoded.nLastAnswer == MOVIE_NEED_PICTURE && !bOffer) {
            bOffer = true;
            decoded.nLastAnswer = MOVIE_OK;
            continue;
        }
        bOffer = bEveryStep || (bOffer && nPictureSize == 0);
        if (nPictureSize > 0) {
            size_t nCentre = (static_cast<size_t>(info.nHeight / 2) * info.nWidth + info.nWidth / 2) * 2;
            decoded.centreLumas.push_back(picture[nCentre]);
            decoded.pictureTimes.push_back(nPictureTime);
        }
        decoded.nSoundBytes += nSoundSize;
    }
    return decoded;
}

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

TEST_F(MovieDecoderTest, PicturesComeInTimeOrderWithTheirColoursAndTheSoundBesideThem)
{
    MovieDecoder* pDecoder = Open(TestMovies::SolidColours({RED, GREEN, BLUE}, 3, 10, 44100));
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
    const Colour colours[3] = {RED, GREEN, BLUE};
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(TestMovies::LumaOf(colours[i / 3]), decoded.centreLumas[i], 6);
        EXPECT_NEAR(static_cast<double>(i) * 1000000, static_cast<double>(decoded.pictureTimes[i]), 1000);
    }
    // 0.9 s of 16-bit stereo; a decoder may hand out a few ms less or more.
    EXPECT_NEAR(0.9 * 44100 * 4, static_cast<double>(decoded.nSoundBytes), 0.1 * 44100 * 4);
}

// Without a picture packet the decoder hands out the sound before the next picture and then
// waits; the end is answered only once a picture packet is offered, after the last picture.
TEST_F(MovieDecoderTest, APictureWaitsForItsPacketAndTheEndComesAfterTheLastPicture)
{
    MovieDecoder* pDecoder = Open(TestMovies::SolidColours({RED}, 2, 10, 22050));
    ASSERT_NE(nullptr, pDecoder);
    std::vector<uint8_t> picture(64 * 48 * 2);
    std::vector<uint8_t> sound(8192);
    uint32_t nPictureSize = 0;
    uint32_t nSoundSize = 0;
    MediaPacket video{picture.data(), static_cast<uint32_t>(picture.size()), &nPictureSize};
    MediaPacket audio{sound.data(), static_cast<uint32_t>(sound.size()), &nSoundSize};

    int nPictures = 0;
    std::vector<uint32_t> answersWithoutPicture;
    for (int nStep = 0; nStep < 1000; ++nStep) {
        uint32_t nAnswer = MovieDecoderDecode(pDecoder, nullptr, &audio);
        answersWithoutPicture.push_back(nAnswer);
        if (nAnswer == MOVIE_OK) {
            EXPECT_GT(nSoundSize, 0u);
            continue;
        }
        ASSERT_EQ(MOVIE_NEED_PICTURE, nAnswer);
        nAnswer = MovieDecoderDecode(pDecoder, &video, &audio);
        if (nAnswer == MOVIE_END)
            break;
        ASSERT_EQ(MOVIE_OK, nAnswer);
        if (nPictureSize > 0)
            ++nPictures;
    }
    MovieDecoderRelease(pDecoder);
    EXPECT_EQ(2, nPictures);
    EXPECT_EQ(MOVIE_NEED_PICTURE, answersWithoutPicture.back()) << "the end waits for a picture packet";
}

// Sound that runs on after the last picture goes to the steps without a picture packet that
// follow it; the next step that offers one ends the movie, however much sound is left.
TEST_F(MovieDecoderTest, ThePicturesEndTheMovieAndSoundAfterThemGoesOnlyToStepsWithoutAPicturePacket)
{
    MovieWriter::Movie movie = TestMovies::SolidColours({RED, GREEN}, 2, 10, 22050);
    movie.fTailSeconds = 2;
    constexpr double BYTES_PER_SECOND = 22050 * 4;
    struct Case {
        const char* pName;
        bool bEveryStep;
        double fSoundSeconds; // handed out before the end
    };
    for (const Case& test : {Case{"as the movie steps", false, 2.4}, Case{"a picture packet every step", true, 0.3}}) {
        SCOPED_TRACE(test.pName);
        MovieDecoder* pDecoder = Open(movie);
        ASSERT_NE(nullptr, pDecoder);
        Decoded decoded = DecodeAll(pDecoder, test.bEveryStep);
        MovieDecoderRelease(pDecoder);
        EXPECT_EQ(MOVIE_END, decoded.nLastAnswer);
        EXPECT_EQ(4u, decoded.centreLumas.size());
        EXPECT_NEAR(test.fSoundSeconds * BYTES_PER_SECOND, static_cast<double>(decoded.nSoundBytes), 0.05 * BYTES_PER_SECOND);
    }
}

// A caller without a free sound packet offers none: sound that comes next waits, and a step with
// a picture packet still learns that the pictures have ended.
TEST_F(MovieDecoderTest, WithoutASoundPacketSoundWaitsAndTheEndStillComes)
{
    MovieWriter::Movie movie = TestMovies::SolidColours({RED}, 1, 10, 22050);
    movie.fTailSeconds = 2;
    MovieDecoder* pDecoder = Open(movie);
    ASSERT_NE(nullptr, pDecoder);
    std::vector<uint8_t> picture(64 * 48 * 2);
    uint32_t nPictureSize = 0;
    MediaPacket video{picture.data(), static_cast<uint32_t>(picture.size()), &nPictureSize};
    EXPECT_EQ(MOVIE_OK, MovieDecoderDecode(pDecoder, &video, nullptr));
    EXPECT_EQ(picture.size(), nPictureSize);
    EXPECT_EQ(MOVIE_NEED_SOUND, MovieDecoderDecode(pDecoder, nullptr, nullptr));
    EXPECT_EQ(MOVIE_END, MovieDecoderDecode(pDecoder, &video, nullptr));
    MovieDecoderRelease(pDecoder);
}

// The scaler stores in wide steps: a packet of exactly width x height x 2 bytes is still the only
// memory written, whatever the width, and holds the picture.
TEST_F(MovieDecoderTest, APicturePacketIsWrittenNoFurtherThanItsSize)
{
    constexpr size_t GUARD = 64;
    constexpr uint8_t MARK = 0x5C;
    for (uint32_t nWidth : {16u, 18u, 22u, 30u, 34u, 66u}) {
        SCOPED_TRACE(nWidth);
        MovieWriter::Movie movie = TestMovies::SolidColours({GREEN}, 1, 10, 0);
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
        EXPECT_NEAR(TestMovies::LumaOf(GREEN), buffer[(8 * nWidth + nWidth / 2) * 2], 6);
        EXPECT_EQ(std::vector<uint8_t>(GUARD, MARK), std::vector<uint8_t>(buffer.begin() + nSize, buffer.end()));
    }
}

TEST_F(MovieDecoderTest, ASilentMovieHandsOutPicturesOnly)
{
    MovieDecoder* pDecoder = Open(TestMovies::SolidColours({GREEN, BLUE}, 2, 25, 0));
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
    TestMovies::Write(TestMovies::SolidColours({RED, BLUE}, 3, 10, 22050), sPath);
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
    }
}

} // namespace
