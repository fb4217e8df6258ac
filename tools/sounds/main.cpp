// soundgen RECIPE OUT: renders a synthesizer recipe (see Synth.h) and writes it to the host file
// OUT as Ogg Vorbis. Exit status 0, or 1 with "RECIPE: message" on the standard error.
#include "OggWriter.h"
#include "Synth.h"

#include "Platform/Files/WholeFileWriter.h"
#include "Platform/System/SizeLimitSignal.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    Platform::KeepSizeLimitFromKilling();
    if (argc != 3) {
        std::cerr << "usage: soundgen RECIPE OUT\n";
        return 2;
    }
    std::ifstream recipe(argv[1]);
    if (!recipe) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::stringstream text;
    text << recipe.rdbuf();
    SoundTools::SynthSound sound;
    std::string sError;
    if (!SoundTools::Synthesize(text.str(), sound, sError)) {
        std::cerr << argv[1] << ": " << sError << "\n";
        return 1;
    }
    if (!Platform::WriteWholeFile(argv[2], SoundTools::EncodeOggVorbis(sound.frames, sound.nChannels, sound.nRate),
                                  sError)) {
        std::cerr << sError << "\n";
        return 1;
    }
    return 0;
}
