/*
 * Turns the environment and the command line into a TLaunchOptions, applies it to the platform and
 * leaves word for a relaunched run. One table pairs argument names with variables, and both
 * sources go through Set and SetOption, so a value reads by the same rules wherever it comes from.
 * The environment is read first, which lets an argument overwrite it, and the first value that
 * does not read ends the parse. Parsing only fills the structure; ApplyLaunchOptions is the step
 * that touches the display, the traps, the autopilots and the session.
 */
#include "Game/Main/Linux/LaunchOptions.h"

#include "Game/Main/Application/LiveInstanceReport.h"
#include "Game/Main/Linux/Autopilot.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/KeyPresses.h"
#include "Platform/Display/WindowPlace.h"

#include <strings.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A new option needs a value here, a row in OPTIONS and a case in SetOption; the usage text is
// kept by hand as well.
enum class EOption {
    DRIVE,
    HEADLESS,
    FRAMES,
    FIXED_STEP,
    SCREENSHOT,
    NO_RELAUNCH,
    ASSERT,
    KEYS,
    AUTOPLAY,
    HELP,
    INSTANCE_REPORT,
    HOLD,
    WINDOW,
    FRAMES_RUN,
};

struct TOptionSpec {
    std::string_view sName;   // empty: environment only
    const char* pEnvironment; // NULL: command line only
    // Matters on the command line alone: when true and no '=' is given, the next argument is taken
    // as the value. A variable has its value in any case.
    bool bTakesValue;
    EOption eOption;
};

// The environment is read in the order of these rows, so of several bad variables the one whose
// row comes first is reported.
constexpr TOptionSpec OPTIONS[] = {
    {"--drive", "DRAVELIN_DRIVE", true, EOption::DRIVE},
    {"--headless", "DRAVELIN_HEADLESS", false, EOption::HEADLESS},
    {"--frames", "DRAVELIN_FRAMES", true, EOption::FRAMES},
    {"--fixed-step", "DRAVELIN_FIXED_STEP", true, EOption::FIXED_STEP},
    {"--screenshot", "DRAVELIN_SCREENSHOT", true, EOption::SCREENSHOT},
    {"--no-relaunch", "DRAVELIN_NO_RELAUNCH", false, EOption::NO_RELAUNCH},
    {"--assert", "DRAVELIN_ASSERT", true, EOption::ASSERT},
    {"--keys", "DRAVELIN_KEYS", true, EOption::KEYS},
    {"--autoplay", "DRAVELIN_AUTOPLAY", false, EOption::AUTOPLAY},
    {"--help", nullptr, false, EOption::HELP},
    {"--instance-report", "DRAVELIN_INSTANCE_REPORT", true, EOption::INSTANCE_REPORT},
    {"--hold", "DRAVELIN_HOLD", false, EOption::HOLD},
    // Set by a relaunch for the new run, which keeps the old run's arguments: no argument may
    // override it.
    {"", WINDOW_PLACE_VARIABLE, true, EOption::WINDOW},
    {"", FRAMES_RUN_VARIABLE, true, EOption::FRAMES_RUN},
};

// Option names match exactly, case included, unlike the words in values. The test for an empty
// name keeps an argument such as "=5", whose name part is empty, from reaching the rows that only
// the environment may set.
const TOptionSpec* FindOption(std::string_view sName)
{
    for (const TOptionSpec& spec : OPTIONS)
        if (!spec.sName.empty() && spec.sName == sName)
            return &spec;
    return nullptr;
}

bool Is(std::string_view sValue, const char* pWord)
{
    // The lengths must agree first: strncasecmp over the value's length alone would let "tr" pass
    // for "true". The length also bounds the read, as a string_view need not end in a null.
    return sValue.size() == std::char_traits<char>::length(pWord) &&
           strncasecmp(sValue.data(), pWord, sValue.size()) == 0;
}

bool EndsWith(std::string_view sValue, const char* pEnding)
{
    const size_t nLength = std::char_traits<char>::length(pEnding);
    // The value must be longer than the ending: ".png" alone is refused, while "a.png" and "A.PNG"
    // pass.
    return sValue.size() > nLength && Is(sValue.substr(sValue.size() - nLength), pEnding);
}

// A step of game time: the motion, collisions and fog of a frame are made for steps of a
// display's frame or a few; a step below the counter's reach would stop time.
constexpr double SHORTEST_FIXED_STEP = 0.001;
constexpr double LONGEST_FIXED_STEP = 0.25;

// An unknown word leaves rbValue as it was.
bool ReadSwitch(std::string_view sValue, bool& rbValue)
{
    if (Is(sValue, "1") || Is(sValue, "true") || Is(sValue, "yes"))
        rbValue = true;
    else if (Is(sValue, "0") || Is(sValue, "false") || Is(sValue, "no"))
        rbValue = false;
    else
        return false;
    return true;
}

template <class T>
bool ReadNumber(std::string_view sValue, T& rValue)
{
    const char* pEnd = sValue.data() + sValue.size();
    auto [pStop, error] = std::from_chars(sValue.data(), pEnd, rValue);
    // The whole text must be used up: "12x" stops at the x and fails, though rValue holds 12 by
    // then. Empty text and a number too large for T fail through the error code.
    return error == std::errc() && pStop == pEnd;
}

// ReadKeyScript takes a key code of 0 for an unknown name, so no entry here may have that code.
constexpr std::pair<const char*, uint32_t> KEY_NAMES[] = {
    {"left", Platform::VIRTUAL_KEY_LEFT},
    {"up", Platform::VIRTUAL_KEY_UP},
    {"right", Platform::VIRTUAL_KEY_RIGHT},
    {"down", Platform::VIRTUAL_KEY_DOWN},
};

// "FRAME:KEY" pairs separated by commas.
bool ReadKeyScript(std::string_view sValue, std::vector<Platform::ScriptedKey>& keys)
{
    // A script from the command line replaces the environment's instead of adding to it.
    keys.clear();
    // Each pass cuts off one press. "10:left,20:up" gives "10:left" and leaves "20:up", which has
    // no comma and so is the last. After a trailing comma one more, empty press is read, and its
    // missing colon refuses the script.
    for (bool bMore = !sValue.empty(); bMore;) {
        size_t nComma = sValue.find(',');
        std::string_view sPress = sValue.substr(0, nComma);
        bMore = nComma != std::string_view::npos;
        if (bMore)
            sValue.remove_prefix(nComma + 1);
        size_t nColon = sPress.find(':');
        if (nColon == std::string_view::npos)
            return false;
        Platform::ScriptedKey key{};
        if (!ReadNumber(sPress.substr(0, nColon), key.nFrame) || key.nFrame == 0)
            return false;
        std::string_view sKey = sPress.substr(nColon + 1);
        for (const auto& [pName, nVirtualKey] : KEY_NAMES)
            if (Is(sKey, pName))
                key.nVirtualKey = nVirtualKey;
        // The key started zeroed, so a code still 0 means that no name matched.
        if (key.nVirtualKey == 0)
            return false;
        keys.push_back(key);
    }
    return !keys.empty();
}

// Stores the value; false with the expected form in sExpected when it does not read.
bool SetOption(EOption eOption, std::string_view sValue, TLaunchOptions& options, const char*& pExpected)
{
    // Each case that can fail sets pExpected before it reads, because Set builds its message from
    // it.
    switch (eOption) {
    case EOption::DRIVE:
        pExpected = "a folder";
        options.sDriveFolder = sValue;
        // "--drive=" is refused here, since an empty folder name in the options stands for the
        // default folder.
        return !sValue.empty();
    case EOption::HEADLESS:
        pExpected = "1, true, yes, 0, false or no";
        return ReadSwitch(sValue, options.bHeadless);
    case EOption::NO_RELAUNCH: {
        pExpected = "1, true, yes, 0, false or no";
        bool bNoRelaunch = false;
        if (!ReadSwitch(sValue, bNoRelaunch))
            return false;
        // The option is worded as a negative and the field as a positive. "--no-relaunch=0"
        // therefore sets bRelaunch to true, even after the variable had turned it off.
        options.session.bRelaunch = !bNoRelaunch;
        return true;
    }
    case EOption::FRAMES:
        pExpected = "a whole number of frames from 1";
        return ReadNumber(sValue, options.session.nFrameCap) && options.session.nFrameCap > 0;
    case EOption::FIXED_STEP: {
        pExpected = "a number of seconds from 0.001 to 0.25";
        double fStep = 0;
        // The range test is written as a negated "inside" so that "nan", which from_chars reads,
        // is refused too: it fails both comparisons. Both bounds are allowed.
        if (!ReadNumber(sValue, fStep) || !(fStep >= SHORTEST_FIXED_STEP && fStep <= LONGEST_FIXED_STEP))
            return false;
        options.session.fFixedStep = fStep;
        return true;
    }
    case EOption::SCREENSHOT:
        // The screenshot is a PNG, whatever its name: a name that asks for another format is
        // refused rather than given PNG bytes.
        pExpected = "a file name ending in .png";
        options.session.sScreenshotPath = sValue;
        return EndsWith(sValue, ".png");
    case EOption::ASSERT:
        pExpected = "continue or abort";
        if (Is(sValue, "continue"))
            options.eAssertPolicy = Platform::TrapPolicy::Continue;
        else if (Is(sValue, "abort"))
            options.eAssertPolicy = Platform::TrapPolicy::Abort;
        else
            return false;
        return true;
    case EOption::KEYS:
        pExpected = "FRAME:KEY pairs separated by commas, with the keys left, up, right or down";
        return ReadKeyScript(sValue, options.session.keys);
    case EOption::AUTOPLAY:
        pExpected = "1, true, yes, 0, false or no";
        return ReadSwitch(sValue, options.bAutoplay);
    case EOption::HELP:
        // The parse goes on after this, so a bad argument behind --help still fails it.
        options.bHelp = true;
        return true;
    case EOption::HOLD:
        pExpected = "1, true, yes, 0, false or no";
        return ReadSwitch(sValue, options.session.bHoldLastPicture);
    case EOption::WINDOW:
        pExpected = "the window's size and place, WIDTHxHEIGHT+X+Y";
        return Platform::ReadWindowPlace(sValue, options.window);
    case EOption::FRAMES_RUN:
        pExpected = "a whole number of frames";
        // Unlike the frame cap, 0 is accepted here.
        return ReadNumber(sValue, options.session.nFramesBefore);
    case EOption::INSTANCE_REPORT:
        pExpected = "a number of seconds above 0";
        // from_chars also reads "inf" and "nan", which isfinite turns away. The 0 that means no
        // report is had by leaving the option out.
        return ReadNumber(sValue, options.fInstanceReportPeriod) && std::isfinite(options.fInstanceReportPeriod) &&
               options.fInstanceReportPeriod > 0;
    }
    return false;
}

// The source is the variable or the argument, whichever gave the value: DRAVELIN_FRAMES=0 reads
// "DRAVELIN_FRAMES: '0' is not a whole number of frames from 1".
bool Set(const TOptionSpec& spec, std::string_view sSource, std::string_view sValue, TLaunchOptions& options,
         std::string& sError)
{
    const char* pExpected = "";
    if (SetOption(spec.eOption, sValue, options, pExpected))
        return true;
    sError = std::string(sSource) + ": '" + std::string(sValue) + "' is not " + pExpected;
    return false;
}

} // namespace

bool ParseLaunchOptions(std::span<char* const> arguments, TLaunchOptions& options, std::string& sError)
{
    for (const TOptionSpec& spec : OPTIONS) {
        const char* pValue = spec.pEnvironment != nullptr ? std::getenv(spec.pEnvironment) : nullptr;
        // A variable set to nothing counts as not set. A bad one ends the parse before any
        // argument is looked at.
        if (pValue != nullptr && *pValue != '\0' && !Set(spec, spec.pEnvironment, pValue, options, sError))
            return false;
    }
    for (size_t i = 1; i < arguments.size(); ++i) {
        std::string_view sArgument = arguments[i];
        size_t nEquals = sArgument.find('=');
        // Without '=' nEquals is npos and substr takes the whole argument. Only the first '='
        // splits, so "--drive=a=b" names the folder "a=b".
        const TOptionSpec* pSpec = FindOption(sArgument.substr(0, nEquals));
        if (pSpec == nullptr) {
            sError = "unknown option '" + std::string(sArgument) + "'";
            return false;
        }
        // A bare switch reads as if "1" had been given. It does not look at the next argument: in
        // "--headless no" the "no" is reported as an unknown option.
        std::string_view sValue = "1";
        if (nEquals != std::string_view::npos) {
            sValue = sArgument.substr(nEquals + 1);
        } else if (pSpec->bTakesValue) {
            if (i + 1 >= arguments.size()) {
                sError = std::string(pSpec->sName) + " needs a value";
                return false;
            }
            // "--drive --headless" forgot the folder: the next option is never taken for it. A
            // value that starts so is given after '='.
            if (std::string_view(arguments[i + 1]).starts_with("--")) {
                sError = std::string(pSpec->sName) + " needs a value, not the option '" + arguments[i + 1] + "'";
                return false;
            }
            // Stepping i keeps the loop from reading the value as an option. A value with a single
            // dash, such as "-5", gets this far and is judged by SetOption.
            sValue = arguments[++i];
        }
        if (!Set(*pSpec, pSpec->sName, sValue, options, sError))
            return false;
    }
    return true;
}

std::string LaunchMisuseLine(const std::string& sError) { return "dravelin: " + sError + "; see --help\n"; }

std::string LaunchFailureLine(const std::string& sError) { return "dravelin: " + sError + "\n"; }

const char* GetLaunchUsage()
{
    return "usage: dravelin [options]\n"
           "  --drive DIR              the drive folder, the game's \"D:\\\" (default: drive beside the program)\n"
           "  --headless               render offscreen, without a window\n"
           "  --frames N               end after N frames\n"
           "  --fixed-step SECONDS     let time move by this step every frame\n"
           "  --screenshot FILE.png    save the last frame as a PNG file\n"
           "  --no-relaunch            end when the game ends instead of starting it again\n"
           "  --assert=continue|abort  carry on after a failed assertion (default) or stop\n"
           "  --keys FRAME:KEY,...     press arrow keys (left, up, right, down) at the ends of those frames\n"
           "  --autoplay               let the autopilot play: fly, aim, fire and fire rockets\n"
           "  --instance-report SECONDS  print live instances and heap in use every SECONDS of game time\n"
           "  --hold                   keep the last picture in the window until the window is closed\n"
           "  --help                   show this text\n"
           "Each option may also come from the environment: DRAVELIN_DRIVE, DRAVELIN_HEADLESS,\n"
           "DRAVELIN_FRAMES, DRAVELIN_FIXED_STEP, DRAVELIN_SCREENSHOT, DRAVELIN_NO_RELAUNCH,\n"
           "DRAVELIN_ASSERT, DRAVELIN_KEYS, DRAVELIN_AUTOPLAY, DRAVELIN_INSTANCE_REPORT and DRAVELIN_HOLD; the\n"
           "command line wins. Switches read 1, true or yes there. DRAVELIN_WINDOW=WxH+X+Y, from the\n"
           "environment only, opens the window at that size and place (centred when the place is on no\n"
           "screen), made smaller to fit its screen and no smaller than 320 x 240; a relaunch keeps the\n"
           "window's so. Without it the window opens at 960 x 720, smaller on a smaller screen. A value\n"
           "that starts with -- is given after '=' (--drive=--odd).\n"
           "A frame cap (the frames of every course counted), a closed window, Ctrl-C, SIGTERM or SIGHUP\n"
           "end the program; a game that ends by itself starts again.\n";
}

void ApplyLaunchOptions(const TLaunchOptions& options)
{
    // The current settings are read, changed in one field and written back, so that the other
    // display settings stay as they are.
    Platform::DisplaySettings display = Platform::GetDisplaySettings();
    display.bHeadless = options.bHeadless;
    Platform::SetDisplaySettings(display);
    Platform::SetWindowPlace(options.window);
    Platform::SetTrapPolicy(options.eAssertPolicy);
    if (options.bAutoplay)
        StartAutopilots();
    Platform::SessionStart(options.session);
    GetLiveInstanceReport().SetPeriod(options.fInstanceReportPeriod);
}

void PassSessionToRelaunch()
{
    Platform::WindowPlace place;
    // When the display has no place to give, the variable is left alone, and a value that this run
    // was started with stays in the environment.
    if (Platform::DisplayGetWindowPlace(place))
        setenv(WINDOW_PLACE_VARIABLE, Platform::WindowPlaceText(place).c_str(), 1);
    // The last argument of setenv makes it overwrite, so the count handed to this run gives way to
    // the new one.
    setenv(FRAMES_RUN_VARIABLE, std::to_string(Platform::SessionFramesRun()).c_str(), 1);
}
