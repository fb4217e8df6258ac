#include "Platform/Textures/JpegDecoder.h"

// jpeglib.h expects FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

namespace Platform {

namespace {

// A progressive file may hold any number of scans, each a pass over the whole picture: a few
// hundred bytes of empty scans would cost seconds. Real files hold a dozen or so.
constexpr int MAX_SCANS = 500;

// libjpeg reports through the manager that it is given; the rest lies behind it.
struct JpegReport {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf leave;
    char sError[JMSG_LENGTH_MAX];
    char sDamage[JMSG_LENGTH_MAX];
    char sCutShort[JMSG_LENGTH_MAX];
};

JpegReport& ReportOf(j_common_ptr pInfo)
{
    // The manager is the report's first member.
    return *reinterpret_cast<JpegReport*>(pInfo->err);
}

// libjpeg's error exit would end the program: the decode leaves through its setjmp instead.
[[noreturn]] void LeaveOnError(j_common_ptr pInfo)
{
    JpegReport& report = ReportOf(pInfo);
    pInfo->err->format_message(pInfo, report.sError);
    std::longjmp(report.leave, 1);
}

// Warnings (level -1) are corrupt data that libjpeg reads past; the first is kept. A file that
// ends early is refused: the decode stops there rather than fill the rest. Trace messages
// (levels 0 and up) are dropped.
void NoteWarning(j_common_ptr pInfo, int nLevel)
{
    if (nLevel >= 0)
        return;
    JpegReport& report = ReportOf(pInfo);
    if (pInfo->err->msg_code == JWRN_JPEG_EOF) {
        pInfo->err->format_message(pInfo, report.sCutShort);
        std::longjmp(report.leave, 1);
    }
    if (pInfo->err->num_warnings++ == 0)
        pInfo->err->format_message(pInfo, report.sDamage);
}

void LimitScans(j_common_ptr pInfo)
{
    if (reinterpret_cast<j_decompress_ptr>(pInfo)->input_scan_number <= MAX_SCANS)
        return;
    JpegReport& report = ReportOf(pInfo);
    std::snprintf(report.sError, sizeof(report.sError), "the image has more than %d scans", MAX_SCANS);
    std::longjmp(report.leave, 1);
}

// CMYK rows decoded in place into RGBA. Photoshop's Adobe segment marks its CMYK (and YCCK)
// inverted: 255 stands for no ink.
void CmykToRgba(std::span<uint8_t> pixels, bool bInverted)
{
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        uint8_t* pPixel = &pixels[i];
        const uint32_t nKey = bInverted ? pPixel[3] : 255 - pPixel[3];
        for (int nChannel = 0; nChannel < 3; ++nChannel) {
            const uint32_t nInk = bInverted ? pPixel[nChannel] : 255 - pPixel[nChannel];
            pPixel[nChannel] = static_cast<uint8_t>((nInk * nKey + 127) / 255);
        }
        pPixel[3] = 255;
    }
}

// The steps that can fail inside libjpeg, whose errors leave through this frame to Guarded's
// setjmp: it holds nothing that needs destroying.
[[gnu::noinline]] bool Decompress(jpeg_decompress_struct& info, std::span<const uint8_t> file, const ImageSizeCheck& sizeFits,
                DecodedImage& image, std::string& sError)
{
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    if (!sizeFits(info.image_width, info.image_height, sError))
        return false;
    const bool bCmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (!bCmyk && info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB) {
        sError = "the JPEG image's " + std::to_string(info.num_components) +
                 " colour components are in no colour space that is read (grey, YCbCr, RGB, CMYK, YCCK)";
        return false;
    }
    info.out_color_space = bCmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t nRowBytes = size_t{info.output_width} * 4;
    image.rgba.resize(nRowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW pRow = image.rgba.data() + nRowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_decompress(&info);
    if (bCmyk)
        CmykToRgba(image.rgba, info.saw_Adobe_marker != 0);
    image.nWidth = info.output_width;
    image.nHeight = info.output_height;
    return true;
}

// The frame that libjpeg's errors leave to: it holds no value that the jump could leave stale.
// False when libjpeg failed (its message in the report) or when the decode refused the file.
[[gnu::noinline]] bool Guarded(jpeg_decompress_struct& info, JpegReport& report, std::span<const uint8_t> file,
                               const ImageSizeCheck& sizeFits, DecodedImage& image, std::string& sError)
{
    if (setjmp(report.leave) != 0)
        return false;
    jpeg_create_decompress(&info);
    // Creating the decoder clears all but the error manager.
    info.progress = &report.progress;
    return Decompress(info, file, sizeFits, image, sError);
}

} // namespace

bool DecodeJpeg(std::span<const uint8_t> file, const ImageSizeCheck& sizeFits, DecodedImage& image,
                std::string& sError)
{
    image = DecodedImage{};
    jpeg_decompress_struct info{};
    JpegReport report{};
    info.err = jpeg_std_error(&report.manager);
    report.manager.error_exit = LeaveOnError;
    report.manager.emit_message = NoteWarning;
    report.progress.progress_monitor = LimitScans;
    const bool bDecoded = Guarded(info, report, file, sizeFits, image, sError);
    jpeg_destroy_decompress(&info);
    if (report.sError[0] != '\0') {
        sError = std::string("the JPEG file cannot be read: ") + report.sError;
    } else if (report.sCutShort[0] != '\0') {
        sError = std::string("the JPEG file is cut short: ") + report.sCutShort;
    } else if (bDecoded) {
        if (report.manager.num_warnings > 0)
            image.sDamage = report.sDamage;
        return true;
    }
    image = DecodedImage{};
    return false;
}

} // namespace Platform
