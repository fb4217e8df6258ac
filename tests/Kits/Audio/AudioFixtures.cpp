/*
 * Makes the sound files of the audio tests: each function has SoundTools build an Ogg Vorbis file,
 * writes it under Data/Sound on the given drive and returns what WriteFile answers.
 */
#include "AudioFixtures.h"

namespace AudioTest {

std::string WriteTone(const TestSupport::TempDrive& drive, const std::string& sName, int nChannels, int nRate,
                      int nFrames)
{
    std::vector<int16_t> frames = SoundTools::SineFrames(nChannels, nRate, nFrames, 440.0, 0.5);
    return drive.WriteFile("Data/Sound/" + sName, SoundTools::EncodeOggVorbis(frames, nChannels, nRate));
}

std::string WriteLastPageTwice(const TestSupport::TempDrive& drive, const std::string& sName, int nRate)
{
    return drive.WriteFile("Data/Sound/" + sName, SoundTools::ToneWithLastPageTwice(nRate));
}

} // namespace AudioTest
