// Writes the Ogg Vorbis fuzz target's seed of a chained file whose second link is cut inside its
// headers: a whole mono link, then a stereo link of another serial number that ends halfway
// through its second page. Usage: fuzz_chained_ogg_seed OUT
#include "OggWriter.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz_chained_ogg_seed OUT\n";
        return 2;
    }
    constexpr int RATE = 8000;
    const std::string sFirst =
        SoundTools::EncodeOggVorbis(SoundTools::SineFrames(1, RATE, 400, 440.0, 0.5), 1, RATE, 1);
    const std::string sSecond =
        SoundTools::EncodeOggVorbis(SoundTools::SineFrames(2, RATE, 400, 660.0, 0.5), 2, RATE, 2);
    const size_t nFirstPage = SoundTools::OggPageLength(sSecond, 0);
    const size_t nCut = nFirstPage + SoundTools::OggPageLength(sSecond, nFirstPage) / 2;
    std::ofstream out(argv[1], std::ios::binary);
    out << sFirst << sSecond.substr(0, nCut);
    if (!out.flush()) {
        std::cerr << argv[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
