#include "Platform/Movies/PictureConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Platform {

namespace {

// The colour matrix of a picture for the scaler. A stream that names none, or a number the
// library does not know, is taken as players take it: BT.709 from HD sizes up, BT.601 below.
int ColourMatrix(const AVFrame& picture)
{
    // A file may name any number, which the library passes on: it is read as a number, never as
    // one of the library's names.
    std::underlying_type_t<AVColorSpace> nMatrix;
    static_assert(sizeof(nMatrix) == sizeof(picture.colorspace));
    std::memcpy(&nMatrix, &picture.colorspace, sizeof(nMatrix));
    switch (nMatrix) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_FCC:
        return SWS_CS_FCC;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M:
        return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return SWS_CS_BT2020;
    default:
        return picture.width >= 1280 || picture.height > 576 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

// JPEG pictures (MJPEG movies) come in the "J" formats, which are the plain formats in full range
// and which the scaler warns of as deprecated: it is handed the plain format with its range.
int PlainFormat(int nFormat)
{
    switch (nFormat) {
    case AV_PIX_FMT_YUVJ420P:
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        return AV_PIX_FMT_YUV411P;
    default:
        return nFormat;
    }
}

bool Turned(int nTurn) { return nTurn == 90 || nTurn == 270; }

} // namespace

int DisplayRotation(const AVStream& stream)
{
    const auto* pMatrix =
        reinterpret_cast<const int32_t*>(av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (pMatrix == nullptr)
        return 0;
    double fDegrees = av_display_rotation_get(pMatrix);
    if (!std::isfinite(fDegrees))
        return 0;
    int nDegrees = static_cast<int>(std::lround(fDegrees)) % 360;
    return nDegrees < 0 ? nDegrees + 360 : nDegrees;
}

PictureConverter::PictureConverter(uint32_t nStoredWidth, uint32_t nStoredHeight, int nTurn)
    : m_nStoredWidth(nStoredWidth), m_nStoredHeight(nStoredHeight), m_nTurn(nTurn),
      m_nWidth(((Turned(nTurn) ? nStoredHeight : nStoredWidth) + 1) & ~1u),
      m_nHeight(Turned(nTurn) ? nStoredWidth : nStoredHeight)
{
}

PictureConverter::~PictureConverter()
{
    sws_freeContext(m_pColours);
    sws_freeContext(m_pPacker);
    av_frame_free(&m_pColoured);
    av_frame_free(&m_pTurned);
    av_frame_free(&m_pPacked);
}

// The overlay shows studio-range BT.601, as the console's decoder handed it out: the scaler
// converts from the colour matrix and range of the stream. The ranges must be known before the
// scaler is set up; a change afterwards would pass a picture of one matrix through unchanged.
// A picture to be turned is converted at its stored size into planes of whole pixels, which turn
// simply; pixel pairs of packed 4:2:2 do not.
bool PictureConverter::PrepareColours(const AVFrame& picture)
{
    int nFormat = PlainFormat(picture.format);
    Source wanted{picture.width, picture.height, nFormat, ColourMatrix(picture),
                  nFormat != picture.format || picture.color_range == AVCOL_RANGE_JPEG};
    if (m_pColours != nullptr && wanted == m_Source)
        return true;
    sws_freeContext(m_pColours);
    m_pColours = sws_alloc_context();
    if (m_pColours == nullptr)
        return false;
    bool bTurn = m_nTurn != 0;
    const std::pair<const char*, int64_t> options[] = {
        {"srcw", wanted.nWidth},
        {"srch", wanted.nHeight},
        {"src_format", wanted.nFormat},
        {"src_range", wanted.bFullRange ? 1 : 0},
        {"dstw", bTurn ? m_nStoredWidth : m_nWidth},
        {"dsth", bTurn ? m_nStoredHeight : m_nHeight},
        {"dst_format", bTurn ? AV_PIX_FMT_YUV444P : AV_PIX_FMT_YUYV422},
        {"dst_range", 0},
        {"sws_flags", SWS_POINT},
    };
    bool bReady = true;
    for (const auto& [pName, nValue] : options)
        bReady = bReady && av_opt_set_int(m_pColours, pName, nValue, 0) >= 0;
    if (!bReady || sws_init_context(m_pColours, nullptr, nullptr) < 0 ||
        sws_setColorspaceDetails(m_pColours, sws_getCoefficients(wanted.nMatrix), wanted.bFullRange ? 1 : 0,
                                 sws_getCoefficients(SWS_CS_ITU601), 0, 0, 1 << 16, 1 << 16) < 0) {
        sws_freeContext(m_pColours);
        m_pColours = nullptr;
        return false;
    }
    m_Source = wanted;
    return true;
}

// The scaler stores in wide steps that can run past the end of a row (28 bytes past a row of 18
// pixels): it writes into frames of the library's own padded layout.
AVFrame* PictureConverter::Frame(AVFrame*& pFrame, int nFormat, int nWidth, int nHeight)
{
    if (pFrame != nullptr)
        return pFrame;
    pFrame = av_frame_alloc();
    if (pFrame == nullptr)
        return nullptr;
    pFrame->format = nFormat;
    pFrame->width = nWidth;
    pFrame->height = nHeight;
    if (av_frame_get_buffer(pFrame, 0) < 0)
        av_frame_free(&pFrame);
    return pFrame;
}

// Each plane of whole pixels turned anticlockwise: the stored top left corner goes to the bottom
// left at 90 degrees, to the bottom right at 180 and to the top right at 270.
void PictureConverter::Turn(const AVFrame& stored, AVFrame& turned) const
{
    const int nWidth = stored.width;
    const int nHeight = stored.height;
    for (int nPlane = 0; nPlane < 3; ++nPlane) {
        for (int y = 0; y < turned.height; ++y) {
            uint8_t* pRow = turned.data[nPlane] + static_cast<ptrdiff_t>(y) * turned.linesize[nPlane];
            for (int x = 0; x < turned.width; ++x) {
                const int nFromX = m_nTurn == 90 ? nWidth - 1 - y : m_nTurn == 180 ? nWidth - 1 - x : y;
                const int nFromY = m_nTurn == 90 ? x : m_nTurn == 180 ? nHeight - 1 - y : nHeight - 1 - x;
                pRow[x] = stored.data[nPlane][static_cast<ptrdiff_t>(nFromY) * stored.linesize[nPlane] + nFromX];
            }
        }
    }
}

bool PictureConverter::Convert(const AVFrame& picture, uint8_t* pOut)
{
    if (!PrepareColours(picture))
        return false;
    const int nStoredWidth = static_cast<int>(m_nStoredWidth);
    const int nStoredHeight = static_cast<int>(m_nStoredHeight);
    const int nWidth = static_cast<int>(m_nWidth);
    const int nHeight = static_cast<int>(m_nHeight);
    AVFrame* pShown = nullptr;
    if (m_nTurn == 0) {
        pShown = Frame(m_pColoured, AV_PIX_FMT_YUYV422, nWidth, nHeight);
        if (pShown == nullptr ||
            sws_scale(m_pColours, picture.data, picture.linesize, 0, picture.height, pShown->data, pShown->linesize) <= 0)
            return false;
    } else {
        AVFrame* pColoured = Frame(m_pColoured, AV_PIX_FMT_YUV444P, nStoredWidth, nStoredHeight);
        AVFrame* pTurned = Turned(m_nTurn) ? Frame(m_pTurned, AV_PIX_FMT_YUV444P, nStoredHeight, nStoredWidth)
                                           : Frame(m_pTurned, AV_PIX_FMT_YUV444P, nStoredWidth, nStoredHeight);
        pShown = Frame(m_pPacked, AV_PIX_FMT_YUYV422, nWidth, nHeight);
        if (m_pPacker == nullptr && pTurned != nullptr) {
            // Both sides studio-range BT.601: the colours pass unchanged.
            m_pPacker = sws_getContext(pTurned->width, pTurned->height, AV_PIX_FMT_YUV444P, nWidth, nHeight,
                                       AV_PIX_FMT_YUYV422, SWS_POINT, nullptr, nullptr, nullptr);
        }
        if (pColoured == nullptr || pTurned == nullptr || pShown == nullptr || m_pPacker == nullptr ||
            sws_scale(m_pColours, picture.data, picture.linesize, 0, picture.height, pColoured->data,
                      pColoured->linesize) <= 0)
            return false;
        Turn(*pColoured, *pTurned);
        if (sws_scale(m_pPacker, pTurned->data, pTurned->linesize, 0, pTurned->height, pShown->data,
                      pShown->linesize) <= 0)
            return false;
    }
    av_image_copy_plane(pOut, nWidth * 2, pShown->data[0], pShown->linesize[0], nWidth * 2, nHeight);
    return true;
}

} // namespace Platform
