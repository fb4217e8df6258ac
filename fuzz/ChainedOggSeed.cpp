// Writes the Ogg Vorbis fuzz target's seed of a chained file whose second link is cut inside its
// headers (a whole mono link, then a stereo link of another serial number that ends halfway
// through its second page), and the seed of a tone whose last page stands twice, which corrupted
// libogg when a loop sought back to its start. Usage: fuzz_chained_ogg_seed CHAINED_OUT TWICE_OUT
#include "OggWriter.h"

#include <fstream>
#include <iostream>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: fuzz_chained_ogg_seed CHAINED_OUT TWICE_OUT\n";
        return 2;
    }
    constexpr int RATE = 8000;
    const std::string sFirst =
        SoundTools::EncodeOggVorbis(SoundTools::SineFrames(1, RATE, 400, 440.0, 0.5), 1, RATE, 1);
    const std::string sSecond =
        SoundTools::EncodeOggVorbis(SoundTools::SineFrames(2, RATE, 400, 660.0, 0.5), 2, RATE, 2);
    const size_t nFirstPage = SoundTools::OggPageLength(sSecond, 0);
    const size_t nCut = nFirstPage + SoundTools::OggPageLength(sSecond, nFirstPage) / 2;
    std::ofstream chained(argv[1], std::ios::binary);
    chained << sFirst << sSecond.substr(0, nCut);
    std::ofstream twice(argv[2], std::ios::binary);
    twice << SoundTools::ToneWithLastPageTwice(44100);
    for (const auto& [pName, pFile] : {std::pair{argv[1], &chained}, std::pair{argv[2], &twice}})
        if (!pFile->flush()) {
            std::cerr << pName << ": cannot be written\n";
            return 1;
        }
    return 0;
}
