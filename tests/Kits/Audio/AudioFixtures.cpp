#include "AudioFixtures.h"

#include <ogg/ogg.h>

namespace AudioTest {

std::string WriteTone(const TestSupport::TempDrive& drive, const std::string& sName, int nChannels, int nRate,
                      int nFrames)
{
    std::vector<int16_t> frames = SoundTools::SineFrames(nChannels, nRate, nFrames, 440.0, 0.5);
    return drive.WriteFile("Data/Sound/" + sName, SoundTools::EncodeOggVorbis(frames, nChannels, nRate));
}

std::string WriteLastPageTwice(const TestSupport::TempDrive& drive, const std::string& sName, int nRate)
{
    const std::string sTone =
        SoundTools::EncodeOggVorbis(SoundTools::SineFrames(1, nRate, nRate, 440.0, 0.5), 1, nRate);
    size_t nLastPage = 0;
    for (size_t nAt = 0; nAt < sTone.size(); nAt += SoundTools::OggPageLength(sTone, nAt))
        nLastPage = nAt;
    const size_t nLastHeader = 27 + static_cast<uint8_t>(sTone[nLastPage + 26]);

    // One packet of 500 pseudo-random bytes, as page 2 of a stream of another serial number.
    std::vector<unsigned char> body(500);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<unsigned char>(i * 7919 % 251);
    ogg_stream_state other;
    ogg_stream_init(&other, 0x1234);
    other.pageno = 2;
    ogg_packet packet{body.data(), static_cast<long>(body.size()), 0, 0, 64, 2};
    ogg_stream_packetin(&other, &packet);
    ogg_page page;
    ogg_stream_flush(&other, &page);
    std::string sOther(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    sOther.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    ogg_stream_clear(&other);

    return drive.WriteFile("Data/Sound/" + sName, sTone.substr(0, nLastPage) + sOther +
                                                      sTone.substr(nLastPage, nLastHeader) + sTone.substr(nLastPage));
}

} // namespace AudioTest
