#include "Platform/Movies/PictureConverter.h"

#include "Platform/Movies/LibraryLog.h"
#include "Platform/System/DebugOutput.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// A decoded picture of one luma and chroma, all planes filled, with its top left pixel (or, for
// subsampled chroma, block) marked by another luma.
struct Picture {
    AVFrame* pFrame = av_frame_alloc();
    Picture(AVPixelFormat eFormat, int nWidth, int nHeight, uint8_t nLuma, uint8_t nMark)
    {
        pFrame->format = eFormat;
        pFrame->width = nWidth;
        pFrame->height = nHeight;
        EXPECT_EQ(0, av_frame_get_buffer(pFrame, 0));
        for (int nPlane = 0; nPlane < 3; ++nPlane)
            std::memset(pFrame->data[nPlane], nPlane == 0 ? nLuma : 128,
                        static_cast<size_t>(pFrame->linesize[nPlane]) * nHeight);
        pFrame->data[0][0] = nMark;
    }
    ~Picture() { av_frame_free(&pFrame); }
};

uint8_t LumaAt(const std::vector<uint8_t>& yuyv, uint32_t nWidth, uint32_t x, uint32_t y)
{
    return yuyv[(static_cast<size_t>(y) * nWidth + x) * 2];
}

// A picture is turned as the display matrix asks: the stored top left corner is shown at the
// bottom left at a quarter turn anticlockwise, at the bottom right at a half, at the top right at
// three quarters. A stored height of 3 turned into the width is widened to 4.
TEST(PictureConverter, TurnsThePictureAsItsDisplayMatrixAsks)
{
    struct Case {
        int nTurn;
        uint32_t nWidth, nHeight; // shown
        uint32_t nMarkX, nMarkY;
    };
    const Case cases[] = {
        {0, 6, 3, 0, 0},
        {90, 4, 6, 0, 5},
        {180, 6, 3, 5, 2},
        {270, 4, 6, 3, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.nTurn);
        Picture picture(AV_PIX_FMT_YUV444P, 6, 3, 60, 200);
        PictureConverter converter(6, 3, test.nTurn);
        ASSERT_EQ(test.nWidth, converter.Width());
        ASSERT_EQ(test.nHeight, converter.Height());
        std::vector<uint8_t> shown(test.nWidth * test.nHeight * 2, 0);
        ASSERT_TRUE(converter.Convert(*picture.pFrame, shown.data()));
        // A widened picture repeats a column: the corners tell the turn.
        for (uint32_t y : {0u, test.nHeight - 1}) {
            for (uint32_t x : {0u, test.nWidth - 1}) {
                SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
                EXPECT_EQ(x == test.nMarkX && y == test.nMarkY ? 200 : 60, LumaAt(shown, test.nWidth, x, y));
            }
        }
    }
}

// MJPEG movies decode to the full-range "J" formats: they are converted as the plain formats in
// full range, without the scaler's warning that they are deprecated.
TEST(PictureConverter, JpegPicturesAreTheirPlainFormatInFullRange)
{
    std::string sOutput;
    static std::string* s_pOutput;
    s_pOutput = &sOutput;
    DebugOutputHook pPrevious = SetDebugOutputHook([](const char* pText) { *s_pOutput += pText; });
    LibraryLogSubject movie;
    movie.sName = "jpeg.avi";
    std::vector<uint8_t> shown(8 * 4 * 2, 0);
    {
        LibraryLogScope scope(movie);
        for (AVPixelFormat eFormat : {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUVJ444P}) {
            SCOPED_TRACE(eFormat);
            Picture picture(eFormat, 8, 4, 255, 0);
            PictureConverter converter(8, 4, 0);
            ASSERT_TRUE(converter.Convert(*picture.pFrame, shown.data()));
            EXPECT_NEAR(16, LumaAt(shown, 8, 0, 0), 1); // full-range black
            EXPECT_NEAR(235, LumaAt(shown, 8, 7, 3), 1); // full-range white
        }
    }
    SetDebugOutputHook(pPrevious);
    EXPECT_EQ("", sOutput);
}

// A picture the scaler cannot take is a failure, and the packet is left as it was.
TEST(PictureConverter, APictureThatCannotBeConvertedFailsAndLeavesThePacket)
{
    AVFrame* pFrame = av_frame_alloc();
    pFrame->format = AV_PIX_FMT_VAAPI; // held by a graphics card, not in memory
    pFrame->width = 8;
    pFrame->height = 4;
    for (int nTurn : {0, 90}) {
        SCOPED_TRACE(nTurn);
        PictureConverter converter(8, 4, nTurn);
        std::vector<uint8_t> shown(converter.Width() * converter.Height() * 2, 77);
        EXPECT_FALSE(converter.Convert(*pFrame, shown.data()));
        EXPECT_EQ(std::vector<uint8_t>(shown.size(), 77), shown);
    }
    av_frame_free(&pFrame);
}

} // namespace
