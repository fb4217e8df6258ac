#pragma once
// The synthesizer of the demo sounds: a recipe in a small line-based text form becomes 16-bit
// interleaved frames. One statement per line; '#' starts a comment:
//
//     rate 22050                 frames per second (8000..48000), 22050 unless given
//     channels 1                 1 (mono) or 2 (stereo), 1 unless given
//     length 0.5                 seconds of sound; required, at most 60
//     voice WAVE START LENGTH FROM TO AMP ATTACK RELEASE [PAN]
//                                one tone: WAVE is sine, square, saw or noise; it starts at START
//                                seconds, lasts LENGTH, glides from FROM to TO Hz, rises over
//                                ATTACK seconds to AMP (0..1) and fades out over its last RELEASE
//                                seconds; PAN from -1 (left) to 1 (right), 0 unless given
//     notes WAVE START STEP AMP PAN NOTE...
//                                a run of notes, one every STEP seconds from START, each a MIDI
//                                note number (69 is 440 Hz) or 0 for a rest
//
// Voices add up; a recipe whose sum goes beyond full scale is refused rather than clipped. Stereo
// pans a voice with constant gain on the near side; mono ignores the pan.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace SoundTools {

struct SynthSound {
    int nRate = 22050;
    int nChannels = 1;
    std::vector<int16_t> frames; // interleaved
};

// Renders a recipe. False with "line N: message" in sError when a statement does not read.
bool Synthesize(std::string_view sRecipe, SynthSound& rSound, std::string& sError);

} // namespace SoundTools
