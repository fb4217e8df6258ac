// Writes the Ogg Vorbis fuzz target's seeds of damaged files into FOLDER:
// - ChainedCut.ogg: a whole mono link, then a stereo link of another serial number that ends
//   halfway through its second page, inside its headers;
// - ThirdLinkCut.ogg: two whole mono links (11025 and 44100 Hz), then a link of three channels
//   cut the same way; libvorbisfile gives up on the third link's headers after it has read the
//   second's, whose stream information it then leaks;
// - LastPageTwice.ogg: a tone whose last page stands twice, which corrupted libogg when a loop
//   sought back to its start;
// - MiddleSpoiled.ogg and PageMissing.ogg: noise of several pages, one with bytes spoiled in its
//   middle page, one without that page, which libvorbisfile reads past with a hole.
// Usage: fuzz_ogg_seeds FOLDER
#include "OggWriter.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

std::string Link(int nChannels, int nRate, int nFrames, double dHz, int nSerial)
{
    return SoundTools::EncodeOggVorbis(SoundTools::SineFrames(nChannels, nRate, nFrames, dHz, 0.5), nChannels, nRate,
                                       nSerial);
}

// The link up to halfway through its second page, which holds the rest of its headers.
std::string CutInsideHeaders(const std::string& sLink)
{
    const size_t nFirstPage = SoundTools::OggPageLength(sLink, 0);
    return sLink.substr(0, nFirstPage + SoundTools::OggPageLength(sLink, nFirstPage) / 2);
}

bool WriteSeed(const std::string& sPath, const std::string& sBytes)
{
    std::ofstream file(sPath, std::ios::binary);
    if (!(file << sBytes).flush()) {
        std::cerr << sPath << ": cannot be written\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz_ogg_seeds FOLDER\n";
        return 2;
    }
    const std::string sFolder = argv[1];
    const std::string sChained = Link(1, 8000, 400, 440.0, 1) + CutInsideHeaders(Link(2, 8000, 400, 660.0, 2));
    const std::string sThirdCut = Link(1, 11025, 4410, 440.0, 1) + Link(1, 44100, 4410, 550.0, 2) +
                                  CutInsideHeaders(Link(3, 22050, 400, 660.0, 3));
    const std::string sNoise = SoundTools::EncodeOggVorbis(SoundTools::NoiseFrames(1, 16000), 1, 8000); // four pages
    const bool bWritten = WriteSeed(sFolder + "/ChainedCut.ogg", sChained) &&
                          WriteSeed(sFolder + "/ThirdLinkCut.ogg", sThirdCut) &&
                          WriteSeed(sFolder + "/LastPageTwice.ogg", SoundTools::ToneWithLastPageTwice(44100)) &&
                          WriteSeed(sFolder + "/MiddleSpoiled.ogg",
                                    SoundTools::WithSpoiledBytes(sNoise, sNoise.size() / 2, 64)) &&
                          WriteSeed(sFolder + "/PageMissing.ogg", SoundTools::WithoutOggPage(sNoise, 2));
    return bWritten ? 0 : 1;
}
