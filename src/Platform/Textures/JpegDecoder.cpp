#include "Platform/Textures/JpegDecoder.h"

// jpeglib.h expects FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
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
    // Set once the header is read: from there on the file holds a picture to show.
    bool bHeaderRead;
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
// ends in its header is refused; one that ends in its pixels is read as far as it goes and libjpeg
// fills the rest, as picture viewers show such a file. Trace messages (levels 0 and up) are dropped.
void NoteWarning(j_common_ptr pInfo, int nLevel)
{
    if (nLevel >= 0)
        return;
    JpegReport& report = ReportOf(pInfo);
    if (pInfo->err->msg_code == JWRN_JPEG_EOF) {
        // libjpeg says the end again at each read past it.
        if (report.sCutShort[0] == '\0')
            pInfo->err->format_message(pInfo, report.sCutShort);
        if (!report.bHeaderRead)
            std::longjmp(report.leave, 1);
        return;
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

// libjpeg holds the coefficients of a file coded in several scans (progressive, or sequential
// with a scan per component) whole until its last scan: 128 bytes per 8 x 8 samples of each
// component, whatever scale the picture is decoded at. A few kilobytes of arithmetic-coded flat
// colour can ask for gigabytes that way; a picture may take this much.
constexpr uint64_t MAX_MEMORY = uint64_t{256} << 20;
// libjpeg's own bound on all it allocates, the coefficients and the rest (row buffers, tables),
// should a coding's count be missed above.
constexpr uint64_t LIBJPEG_MEMORY_LIMIT = 2 * MAX_MEMORY;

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

EJpegColours ColoursOf(J_COLOR_SPACE eSpace)
{
    switch (eSpace) {
    case JCS_GRAYSCALE: return EJpegColours::Grey;
    case JCS_YCbCr: return EJpegColours::YCbCr;
    case JCS_RGB: return EJpegColours::Rgb;
    case JCS_CMYK: return EJpegColours::Cmyk;
    case JCS_YCCK: return EJpegColours::Ycck;
    default: return EJpegColours::Unknown;
    }
}

// The smallest of libjpeg's scales, in eighths, at which the longer side still reaches
// nLargestSide: 8, the whole picture, when it is no longer.
unsigned ReducedScale(uint32_t nLonger, uint32_t nLargestSide)
{
    unsigned nEighths = 1;
    while (nEighths < 8 && uint64_t{nLonger} * nEighths < uint64_t{nLargestSide} * 8)
        ++nEighths;
    return nEighths;
}

uint64_t CoefficientBytes(jpeg_decompress_struct& info)
{
    if (!jpeg_has_multiple_scans(&info))
        return 0;
    uint64_t nBytes = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        // libjpeg rounds each component's blocks up to whole sampling units.
        const auto RoundUp = [](uint64_t nBlocks, int nUnit) { return (nBlocks + nUnit - 1) / nUnit * nUnit; };
        nBytes += RoundUp(component.width_in_blocks, component.h_samp_factor) *
                  RoundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
    }
    return nBytes;
}

bool MemoryFits(jpeg_decompress_struct& info, std::string& sError)
{
    const uint64_t nBytes = CoefficientBytes(info);
    if (nBytes <= MAX_MEMORY)
        return true;
    constexpr uint64_t MIB = uint64_t{1} << 20;
    sError = "the JPEG image of " + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
             " pixels is coded in several scans (as progressive JPEGs are), which need " +
             std::to_string((nBytes + MIB - 1) / MIB) + " MiB to decode, more than the " +
             std::to_string(MAX_MEMORY / MIB) +
             " MiB a picture may take; saved smaller or as a baseline JPEG it is read";
    return false;
}

// The steps that can fail inside libjpeg, whose errors leave through these frames to Guarded's
// setjmp: they hold nothing that needs destroying.
[[gnu::noinline]] void ReadHeader(jpeg_decompress_struct& info, std::span<const uint8_t> file)
{
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
}

[[gnu::noinline]] bool Decompress(jpeg_decompress_struct& info, std::span<const uint8_t> file,
                                  const ImageSizeCheck& sizeFits, uint32_t nLargestSide, DecodedImage& image,
                                  std::string& sError)
{
    ReadHeader(info, file);
    ReportOf(reinterpret_cast<j_common_ptr>(&info)).bHeaderRead = true;
    if (!sizeFits(info.image_width, info.image_height, sError) || !MemoryFits(info, sError))
        return false;
    const EJpegColours eColours = ColoursOf(info.jpeg_color_space);
    if (eColours == EJpegColours::Unknown) {
        sError = "the JPEG image's " + std::to_string(info.num_components) +
                 " colour components are in no colour space that is read (grey, YCbCr, RGB, CMYK, YCCK)";
        return false;
    }
    const bool bCmyk = eColours == EJpegColours::Cmyk || eColours == EJpegColours::Ycck;
    info.out_color_space = bCmyk ? JCS_CMYK : JCS_EXT_RGBA;
    info.scale_num = ReducedScale(std::max(info.image_width, info.image_height), nLargestSide);
    info.scale_denom = 8;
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
    if (info.scale_num < info.scale_denom) {
        image.nFileWidth = info.image_width;
        image.nFileHeight = info.image_height;
    }
    return true;
}

// The frame that libjpeg's errors leave to: it holds no value that the jump could leave stale.
// False when libjpeg failed (its message in the report) or when the step refused the file.
template <typename Step>
[[gnu::noinline]] bool Guarded(jpeg_decompress_struct& info, JpegReport& report, const Step& step)
{
    if (setjmp(report.leave) != 0)
        return false;
    jpeg_create_decompress(&info);
    // Creating the decoder clears all but the error manager.
    info.progress = &report.progress;
    info.mem->max_memory_to_use = static_cast<long>(LIBJPEG_MEMORY_LIMIT);
    return step(info);
}

// Runs the step on a decoder that reports into the report, then destroys the decoder.
template <typename Step>
bool RunDecoder(JpegReport& report, const Step& step)
{
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&report.manager);
    report.manager.error_exit = LeaveOnError;
    report.manager.emit_message = NoteWarning;
    report.progress.progress_monitor = LimitScans;
    const bool bRan = Guarded(info, report, step);
    jpeg_destroy_decompress(&info);
    return bRan;
}

} // namespace

bool DecodeJpeg(std::span<const uint8_t> file, const ImageSizeCheck& sizeFits, uint32_t nLargestSide,
                DecodedImage& image, std::string& sError)
{
    image = DecodedImage{};
    JpegReport report{};
    const bool bDecoded = RunDecoder(report, [&](jpeg_decompress_struct& info) {
        return Decompress(info, file, sizeFits, nLargestSide, image, sError);
    });
    if (report.sError[0] != '\0') {
        sError = std::string("the JPEG file cannot be read: ") + report.sError;
    } else if (bDecoded) {
        if (report.sCutShort[0] != '\0')
            image.sDamage = std::string("the file is cut short (") + report.sCutShort + ")";
        else if (report.manager.num_warnings > 0)
            image.sDamage = report.sDamage;
        return true;
    } else if (report.sCutShort[0] != '\0') {
        sError = std::string("the JPEG file is cut short: ") + report.sCutShort;
    }
    image = DecodedImage{};
    return false;
}

EJpegColours ReadJpegColours(std::span<const uint8_t> file)
{
    JpegReport report{};
    EJpegColours eColours = EJpegColours::Unknown;
    RunDecoder(report, [&](jpeg_decompress_struct& info) {
        ReadHeader(info, file);
        eColours = ColoursOf(info.jpeg_color_space);
        return true;
    });
    return eColours;
}

} // namespace Platform
