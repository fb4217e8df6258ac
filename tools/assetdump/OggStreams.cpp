#include "OggStreams.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

struct CodecMark {
    std::string_view sMark; // the first bytes of the stream's first packet
    const char* pCodec;
    bool bPictures;
};

using namespace std::string_view_literals;

constexpr CodecMark CODECS[] = {
    {"\x01vorbis"sv, "Vorbis", false},  {"\x80theora"sv, "Theora", true}, {"OpusHead"sv, "Opus", false},
    {"\x7f" "FLAC"sv, "FLAC", false},   {"Speex   "sv, "Speex", false},   {"fishead\0"sv, "Skeleton", false},
    {"\x80kate\0\0\0"sv, "Kate", false}, {"BBCD\0"sv, "Dirac", true},      {"OVP80"sv, "VP8", true},
    {"\x01video\0\0\0"sv, "OGM video", true},
};

// A file's streams all begin before any of them goes on: the first pages are the streams' first.
constexpr size_t MOST_BYTES_READ = 1 << 20;

} // namespace

std::vector<OggStream> ReadOggStreams(std::span<const uint8_t> file)
{
    std::vector<OggStream> streams;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    const size_t nBytes = std::min(file.size(), MOST_BYTES_READ);
    char* pBuffer = ogg_sync_buffer(&sync, static_cast<long>(nBytes));
    if (pBuffer != nullptr) {
        std::memcpy(pBuffer, file.data(), nBytes);
        ogg_sync_wrote(&sync, static_cast<long>(nBytes));
        ogg_page page;
        // 1: a page; -1: bytes that are no page were skipped; 0: no whole page is left.
        for (int nResult; (nResult = ogg_sync_pageout(&sync, &page)) != 0;) {
            if (nResult < 0)
                continue;
            if (ogg_page_bos(&page) == 0)
                break;
            const std::string_view sBody(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
            OggStream stream{"unknown", false};
            for (const CodecMark& codec : CODECS)
                if (sBody.starts_with(codec.sMark))
                    stream = {codec.pCodec, codec.bPictures};
            streams.push_back(stream);
        }
    }
    ogg_sync_clear(&sync);
    return streams;
}
