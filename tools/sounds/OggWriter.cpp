/*
 * Encodes 16-bit frames to Ogg Vorbis in memory, makes test signals, and builds damaged or odd
 * variants of encoded files. EncodeOggVorbis drives libvorbis block by block and collects the
 * finished pages through AppendPage. The functions that alter files work on its output as plain
 * bytes: OggPageLength lets them step from page to page without a decoder. The generators use
 * fixed formulas and seeds, so equal arguments give equal frames.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace SoundTools {

namespace {

// The page only points into the stream's own buffers, which the next call on that stream may
// change, so its bytes are copied at once.
void AppendPage(std::string& sOut, const ogg_page& page)
{
    sOut.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    sOut.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

} // namespace

std::string EncodeOggVorbis(std::span<const int16_t> frames, int nChannels, int nRate, int nSerial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Variable bit rate at quality 0.5, on the library's scale that ends at 1.0.
    if (vorbis_encode_init_vbr(&info, nChannels, nRate, 0.5f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr refused the format");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, nSerial);

    std::string sOut;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing, rather than waiting for full pages, ends the header pages here, because Vorbis
    // audio must begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(sOut, page);

    // Counts whole frames; samples left over from an incomplete last frame are not encoded.
    const size_t nFrames = frames.size() / static_cast<size_t>(nChannels);
    size_t nDone = 0;
    bool bEnd = false;
    while (!bEnd) {
        // 2500 frames go in as 1024, 1024 and 452; the fourth round finds 0 left and ends the
        // stream.
        size_t nChunk = std::min<size_t>(1024, nFrames - nDone);
        if (nChunk == 0) {
            // Zero frames tell the encoder that the input is over. The loop body still runs on
            // from here to fetch the blocks it held back.
            vorbis_analysis_wrote(&dsp, 0);
            bEnd = true;
        } else {
            // The encoder wants one float array per channel, so the interleaved samples are spread
            // out and scaled: -32768 becomes -1.0.
            float** ppBuffer = vorbis_analysis_buffer(&dsp, static_cast<int>(nChunk));
            for (size_t i = 0; i < nChunk; ++i)
                for (int c = 0; c < nChannels; ++c)
                    ppBuffer[c][i] = frames[(nDone + i) * static_cast<size_t>(nChannels) + static_cast<size_t>(c)] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(nChunk));
            nDone += nChunk;
        }
        // One chunk may complete no block or several, and a block may yield packets later, so each
        // stage is drained until it has nothing more.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    AppendPage(sOut, page);
            }
        }
    }
    // Writes out whatever packets still wait for a page to fill.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(sOut, page);

    // The block goes before the dsp state it belongs to, and the info last, as the dsp state
    // refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return sOut;
}

// Byte 26 of the header counts the segments, and the table after it gives their sizes: sizes 255
// and 100 make 27 + 2 + 355 = 384. The casts keep a size above 127 from turning negative where
// char is signed. Reading past the end throws std::out_of_range, but the segments themselves may
// reach beyond it.
size_t OggPageLength(const std::string& sBytes, size_t nOffset)
{
    const size_t nSegments = static_cast<uint8_t>(sBytes.at(nOffset + 26));
    size_t nLength = 27 + nSegments;
    for (size_t i = 0; i < nSegments; ++i)
        nLength += static_cast<uint8_t>(sBytes.at(nOffset + 27 + i));
    return nLength;
}

std::string ToneWithLastPageTwice(int nRate)
{
    const std::string sTone = EncodeOggVorbis(SineFrames(1, nRate, nRate, 440.0, 0.5), 1, nRate);
    size_t nLastPage = 0;
    // Steps from page start to page start; the last one seen is the last page's.
    for (size_t nAt = 0; nAt < sTone.size(); nAt += OggPageLength(sTone, nAt))
        nLastPage = nAt;
    // The fixed header and the segment table, without the segments.
    const size_t nLastHeader = 27 + static_cast<uint8_t>(sTone[nLastPage + 26]);

    // One packet of 500 pseudo-random bytes, as page 2 of a stream of another serial number.
    std::vector<unsigned char> body(500);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<unsigned char>(i * 7919 % 251);
    ogg_stream_state other;
    ogg_stream_init(&other, 0x1234);
    // Set by hand, since a new stream would number its first page 0.
    other.pageno = 2;
    ogg_packet packet{body.data(), static_cast<long>(body.size()), 0, 0, 64, 2};
    ogg_stream_packetin(&other, &packet);
    ogg_page page;
    ogg_stream_flush(&other, &page);
    // Copied before ogg_stream_clear frees the memory that the page points into.
    std::string sOther(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    sOther.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    ogg_stream_clear(&other);

    return sTone.substr(0, nLastPage) + sOther + sTone.substr(nLastPage, nLastHeader) + sTone.substr(nLastPage);
}

std::string WithoutOggPage(const std::string& sFile, size_t nPage)
{
    // The length of the whole page at nAt, or 0 when the file ends inside it.
    const auto WholePage = [&sFile](size_t nAt) -> size_t {
        // Checks that the fixed header and then the segment table lie inside the file, so that
        // OggPageLength cannot throw.
        if (nAt + 27 > sFile.size() || nAt + 27 + static_cast<uint8_t>(sFile[nAt + 26]) > sFile.size())
            return 0;
        const size_t nLength = OggPageLength(sFile, nAt);
        return nAt + nLength <= sFile.size() ? nLength : 0;
    };
    size_t nAt = 0;
    // Stops early at the end or at a cut page; WholePage is then 0 below too, and the file comes
    // back unchanged. The pages kept are not renumbered, so a reader sees a gap in their sequence.
    for (size_t i = 0; i < nPage && WholePage(nAt) != 0; ++i)
        nAt += WholePage(nAt);
    const size_t nLength = WholePage(nAt);
    return nLength == 0 ? sFile : sFile.substr(0, nAt) + sFile.substr(nAt + nLength);
}

// The length stays the same, and a range reaching past the end is cut there.
std::string WithSpoiledBytes(const std::string& sFile, size_t nOffset, size_t nCount)
{
    std::string sSpoiled = sFile;
    for (size_t i = nOffset; i < nOffset + nCount && i < sSpoiled.size(); ++i)
        sSpoiled[i] = static_cast<char>(sSpoiled[i] ^ 0x5A);
    return sSpoiled;
}

std::vector<int16_t> SineFrames(int nChannels, int nRate, int nFrames, double dHz, double dAmplitude)
{
    std::vector<int16_t> frames;
    frames.reserve(static_cast<size_t>(nFrames * nChannels));
    for (int i = 0; i < nFrames; ++i) {
        // dAmplitude must lie within 0 to 1 for the result to fit 16 bits; 1 peaks at 32767. The
        // angle comes from the frame's index, so no rounding error builds up.
        double dValue = dAmplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * dHz * i / nRate);
        for (int c = 0; c < nChannels; ++c)
            frames.push_back(static_cast<int16_t>(std::lrint(c == 1 ? dValue / 2 : dValue)));
    }
    return frames;
}

std::vector<int16_t> NoiseFrames(int nChannels, int nFrames)
{
    std::vector<int16_t> frames(static_cast<size_t>(nFrames * nChannels));
    uint32_t nState = 12345;
    for (int16_t& n : frames) {
        nState = nState * 1664525u + 1013904223u;
        // The upper 16 bits, the more random ones of such a generator, give -32768 to 32767; the
        // division brings that down to -8192 to 8191.
        n = static_cast<int16_t>(static_cast<int>(nState >> 16) - 32768) / 4;
    }
    return frames;
}

} // namespace SoundTools
