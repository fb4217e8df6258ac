/*
 * Turns a text recipe into 16-bit frames in two stages. Synthesize first reads all statements,
 * collecting voices and the sound's rate, channels and length; only then does Render add the
 * voices one after another into a shared mix of doubles. Since rendering waits for the last line,
 * rate, channels and length may stand after the voices they affect. The mix is checked against
 * full scale as a whole before it is converted.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace SoundTools {

namespace {

// In seconds; it bounds the sound's length and also the start, length, attack and release of a
// voice.
constexpr double MAX_LENGTH = 60.0;
// Five thousandths of a second, so that a note does not start with a click.
constexpr double NOTE_ATTACK = 0.005;

enum class EWave { SINE, SQUARE, SAW, NOISE };

// One tone as Render takes it, times in seconds. dLength includes the attack and the release; a
// note of a "notes" statement becomes a Voice with equal start and end frequencies.
struct Voice {
    EWave eWave = EWave::SINE;
    double dStart = 0.0;
    double dLength = 0.0;
    double dFromHz = 0.0;
    double dToHz = 0.0;
    double dAmplitude = 0.0;
    double dAttack = 0.0;
    double dRelease = 0.0;
    double dPan = 0.0;
};

// Leaves reWave as it was when the word is unknown.
bool ReadWave(const std::string& sWord, EWave& reWave)
{
    static const std::pair<const char*, EWave> s_aWaves[] = {
        {"sine", EWave::SINE}, {"square", EWave::SQUARE}, {"saw", EWave::SAW}, {"noise", EWave::NOISE}};
    for (const auto& [pName, eWave] : s_aWaves) {
        if (sWord == pName) {
            reWave = eWave;
            return true;
        }
    }
    return false;
}

// Twelve notes make an octave, which doubles the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
double NoteHz(int nNote) { return 440.0 * std::pow(2.0, (nNote - 69) / 12.0); }

// One period's value at phase 0..1; noise takes its value from the generator.
double WaveValue(EWave eWave, double dPhase, uint32_t& rNoise)
{
    switch (eWave) {
    case EWave::SINE: return std::sin(2.0 * std::numbers::pi * dPhase);
    case EWave::SQUARE: return dPhase < 0.5 ? 1.0 : -1.0;
    case EWave::SAW: return 2.0 * dPhase - 1.0;
    case EWave::NOISE:
        rNoise = rNoise * 1664525u + 1013904223u;
        // The shift leaves 24 bits, 0 to 2^24 - 1; dividing by 2^23 and taking 1 away spreads them
        // from -1 to just under 1. The phase plays no part, so a noise voice sounds the same
        // whatever its frequencies.
        return static_cast<double>(rNoise >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    return 0.0;
}

// Adds to what the mix holds already, so the order of voices does not matter beyond rounding.
void Render(const Voice& voice, int nRate, int nChannels, std::vector<double>& mix)
{
    const size_t nTotal = mix.size() / static_cast<size_t>(nChannels);
    const auto nFirst = static_cast<size_t>(std::lround(voice.dStart * nRate));
    const auto nCount = static_cast<size_t>(std::lround(voice.dLength * nRate));
    // Constant gain on the near side, fading on the far side.
    const double dLeft = nChannels == 2 ? std::min(1.0, 1.0 - voice.dPan) : 1.0;
    // A pan of 0.5 gives left min(1, 0.5) = 0.5 and right min(1, 1.5) = 1; at 0 both are 1.
    const double dRight = nChannels == 2 ? std::min(1.0, 1.0 + voice.dPan) : 1.0;
    double dPhase = 0.0;
    // A fixed seed for each voice makes a recipe render the same every time; it also means that
    // two noise voices run through the same values.
    uint32_t nNoise = 0x2545F491u;
    // What reaches beyond the sound's length is dropped, and a voice starting after it adds
    // nothing.
    for (size_t i = 0; i < nCount && nFirst + i < nTotal; ++i) {
        const double dTime = static_cast<double>(i) / nRate;
        // Runs from 0 at the first frame to 1 at the last; the test avoids dividing by zero for a
        // voice of one frame.
        const double dAlong = nCount > 1 ? static_cast<double>(i) / static_cast<double>(nCount - 1) : 0.0;
        // A straight line in Hz: from 200 to 400 Hz over five frames, the third has 300 Hz.
        const double dHz = voice.dFromHz + (voice.dToHz - voice.dFromHz) * dAlong;
        double dEnvelope = 1.0;
        if (voice.dAttack > 0.0 && dTime < voice.dAttack)
            dEnvelope = dTime / voice.dAttack;
        const double dLeftOver = voice.dLength - dTime;
        // Where attack and release overlap, the lower one counts. With length 0.1 and both 0.08,
        // at 0.06 s the attack gives 0.75 and the release 0.5, so 0.5 is used.
        if (voice.dRelease > 0.0 && dLeftOver < voice.dRelease)
            dEnvelope = std::min(dEnvelope, dLeftOver / voice.dRelease);
        const double dValue = voice.dAmplitude * dEnvelope * WaveValue(voice.eWave, dPhase, nNoise);
        // The phase is summed frame by frame, not computed from time and frequency, so the wave
        // stays unbroken while the frequency glides. fmod keeps it below 1, as WaveValue expects.
        dPhase = std::fmod(dPhase + dHz / nRate, 1.0);
        const size_t nFrame = (nFirst + i) * static_cast<size_t>(nChannels);
        if (nChannels == 2) {
            mix[nFrame] += dLeft * dValue;
            mix[nFrame + 1] += dRight * dValue;
        } else {
            mix[nFrame] += dValue;
        }
    }
}

// Reads a number that must lie within [dMin, dMax].
bool ReadNumber(std::istringstream& in, double dMin, double dMax, double& rValue)
{
    return static_cast<bool>(in >> rValue) && std::isfinite(rValue) && rValue >= dMin && rValue <= dMax;
}

} // namespace

bool Synthesize(std::string_view sRecipe, SynthSound& rSound, std::string& sError)
{
    rSound = {};
    // Negative means that no length has been given; the smallest one accepted is 0.001.
    double dLength = -1.0;
    std::vector<Voice> voices;
    std::istringstream lines{std::string(sRecipe)};
    std::string sLine;
    for (int nLine = 1; std::getline(lines, sLine); ++nLine) {
        // Gives false so that a statement can end with "return fail(...)", and puts the current
        // line number before the message.
        auto fail = [&](const std::string& sMessage) {
            sError = "line " + std::to_string(nLine) + ": " + sMessage;
            return false;
        };
        sLine = sLine.substr(0, sLine.find('#'));
        std::istringstream in(sLine);
        std::string sKeyword;
        if (!(in >> sKeyword))
            continue;
        if (sKeyword == "rate") {
            double dRate = 0.0;
            if (!ReadNumber(in, 8000, 48000, dRate))
                return fail("rate takes 8000 to 48000 frames per second");
            rSound.nRate = static_cast<int>(dRate);
        } else if (sKeyword == "channels") {
            double dChannels = 0.0;
            // The range alone would let 1.5 through, so the exact values are tested as well.
            if (!ReadNumber(in, 1, 2, dChannels) || (dChannels != 1.0 && dChannels != 2.0))
                return fail("channels takes 1 or 2");
            rSound.nChannels = static_cast<int>(dChannels);
        } else if (sKeyword == "length") {
            if (!ReadNumber(in, 0.001, MAX_LENGTH, dLength))
                return fail("length takes 0.001 to 60 seconds");
        } else if (sKeyword == "voice") {
            Voice voice;
            std::string sWave;
            if (!(in >> sWave) || !ReadWave(sWave, voice.eWave))
                return fail("a voice starts with sine, square, saw or noise");
            if (!ReadNumber(in, 0, MAX_LENGTH, voice.dStart) || !ReadNumber(in, 0, MAX_LENGTH, voice.dLength) ||
                !ReadNumber(in, 0, 20000, voice.dFromHz) || !ReadNumber(in, 0, 20000, voice.dToHz) ||
                !ReadNumber(in, 0, 1, voice.dAmplitude) || !ReadNumber(in, 0, MAX_LENGTH, voice.dAttack) ||
                !ReadNumber(in, 0, MAX_LENGTH, voice.dRelease))
                return fail("voice takes WAVE START LENGTH FROM TO AMP ATTACK RELEASE [PAN] within their ranges");
            // Skipping the blanks reaches the end of the line when no pan is given, and dPan keeps
            // its 0. Anything else there must read as a pan.
            if (!(in >> std::ws).eof() && !ReadNumber(in, -1, 1, voice.dPan))
                return fail("a voice's pan lies from -1 to 1");
            voices.push_back(voice);
        } else if (sKeyword == "notes") {
            // A pattern for the whole run: the notes share its wave, amplitude, pan and envelope,
            // and differ in start and frequency.
            Voice note;
            std::string sWave;
            double dStep = 0.0;
            if (!(in >> sWave) || !ReadWave(sWave, note.eWave))
                return fail("notes start with sine, square, saw or noise");
            if (!ReadNumber(in, 0, MAX_LENGTH, note.dStart) || !ReadNumber(in, 0.001, MAX_LENGTH, dStep) ||
                !ReadNumber(in, 0, 1, note.dAmplitude) || !ReadNumber(in, -1, 1, note.dPan))
                return fail("notes take WAVE START STEP AMP PAN NOTE... within their ranges");
            note.dLength = dStep;
            note.dAttack = NOTE_ATTACK;
            // The note fades over the second half of its step and is silent when the next one
            // starts.
            note.dRelease = dStep * 0.5;
            std::string sNote;
            // The index counts rests too, so they take up their step: with start 0 and step 0.25,
            // "69 0 81" plays 440 Hz at 0 s and 880 Hz at 0.5 s.
            for (int i = 0; in >> sNote; ++i) {
                std::istringstream noteText(sNote);
                double dNote = 0.0;
                // Each note has its own stream, so that leftovers such as the ";" in "60;" are
                // noticed.
                if (!ReadNumber(noteText, 0, 127, dNote) || !(noteText >> std::ws).eof())
                    return fail("a note is a MIDI number from 0 (rest) to 127, not '" + sNote + "'");
                if (dNote != 0.0) {
                    Voice played = note;
                    played.dStart = note.dStart + i * dStep;
                    played.dFromHz = played.dToHz = NoteHz(static_cast<int>(dNote));
                    voices.push_back(played);
                }
            }
        } else {
            return fail("unknown statement '" + sKeyword + "'");
        }
    }
    if (dLength < 0.0) {
        sError = "the recipe gives no length";
        return false;
    }

    // Rounded to frames before multiplying by the channels, so the mix holds whole frames; it
    // starts out silent. At the least length and rate it still has 8 frames.
    std::vector<double> mix(static_cast<size_t>(std::lround(dLength * rSound.nRate)) * static_cast<size_t>(rSound.nChannels));
    for (const Voice& voice : voices)
        Render(voice, rSound.nRate, rSound.nChannels, mix);
    // Cut at full scale, a sound would crackle: its recipe is refused with where it is loudest.
    auto loudest = std::max_element(mix.begin(), mix.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    // Exactly 1.0 still passes.
    if (loudest != mix.end() && std::fabs(*loudest) > 1.0) {
        // The integer division turns a sample's index into its frame: in stereo at 22050, index
        // 44101 is frame 22050, thus 1 second.
        const double dAt = static_cast<double>((loudest - mix.begin()) / rSound.nChannels) / rSound.nRate;
        char sText[160];
        std::snprintf(sText, sizeof(sText), "the voices add up to %.2f times full scale at %.3f s; lower their amplitudes",
                      std::fabs(*loudest), dAt);
        sError = sText;
        rSound = {};
        return false;
    }
    rSound.frames.reserve(mix.size());
    // No clamping is needed after the check above: 1.0 becomes 32767 and -1.0 becomes -32767.
    for (double dValue : mix)
        rSound.frames.push_back(static_cast<int16_t>(std::lround(dValue * 32767.0)));
    return true;
}

} // namespace SoundTools
