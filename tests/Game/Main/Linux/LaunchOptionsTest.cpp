/*
 * Checks how command-line arguments and DRAVELIN_ environment variables turn into a
 * TLaunchOptions, or into a refusal whose wording is pinned down. The parsing tests go through the
 * Parse helper, which builds an argument list and hands it to ParseLaunchOptions, then compare the
 * filled options or the error text. The process environment is shared state: a variable has to be
 * set before Parse is called, so the ScopedEnv objects stand ahead of it. One test also runs a
 * short session, to follow its frame count through the environment into a second parse.
 */
#include "Game/Main/Linux/LaunchOptions.h"

#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Parses the arguments after the program name.
bool Parse(std::vector<std::string> arguments, TLaunchOptions& options, std::string& sError)
{
    // The parser takes the first entry for the program's name; without this one the first real
    // argument would go unread as an option.
    arguments.insert(arguments.begin(), "dravelin");
    // The pointers lead into the strings' own buffers, so they are gathered only after the insert,
    // which may move the strings. The by-value parameter keeps them writable and alive until the
    // call returns. Unlike main's argv, the list has no null pointer after the last argument.
    std::vector<char*> argv;
    for (std::string& sArgument : arguments)
        argv.push_back(sArgument.data());
    return ParseLaunchOptions(argv, options, sError);
}

// Holds only where the caller's environment sets none of the variables the parser reads. The zeros
// for frame cap, fixed step and report period can stand for "not given", because a 0 given for any
// of them on the command line is refused.
TEST(LaunchOptions, DefaultsRunInAWindowWithRelaunchAndCarryOnAfterAssertions)
{
    TLaunchOptions options;
    std::string sError;
    ASSERT_TRUE(Parse({}, options, sError)) << sError;
    EXPECT_EQ("", options.sDriveFolder);
    EXPECT_FALSE(options.bHeadless);
    EXPECT_EQ(0u, options.session.nFrameCap);
    EXPECT_EQ(0.0, options.session.fFixedStep);
    EXPECT_EQ("", options.session.sScreenshotPath);
    EXPECT_TRUE(options.session.bRelaunch);
    EXPECT_EQ(Platform::TrapPolicy::Continue, options.eAssertPolicy);
    EXPECT_FALSE(options.bAutoplay);
    EXPECT_FALSE(options.bHelp);
    EXPECT_EQ(0.0, options.fInstanceReportPeriod);
}

TEST(LaunchOptions, EveryOptionInBothForms)
{
    // Two passes over the same options: first name and value as separate arguments, then joined by
    // '='.
    for (bool bEquals : {false, true}) {
        SCOPED_TRACE(bEquals);
        // Gives the one or two arguments that spell an option: "--frames" and "120" in the first
        // pass, "--frames=120" in the second.
        auto Option = [bEquals](const char* pName, const char* pValue) {
            return bEquals ? std::vector<std::string>{std::string(pName) + "=" + pValue}
                           : std::vector<std::string>{pName, pValue};
        };
        // The switches stand without a value, and --assert keeps its '=' form in both passes.
        std::vector<std::string> arguments = {"--headless", "--no-relaunch", "--assert=abort", "--autoplay", "--hold"};
        // The capitals in last.PNG matter: the ending is matched in any case, while the path is
        // kept as typed.
        for (auto [pName, pValue] : {std::pair{"--drive", "/tmp/drive"}, std::pair{"--frames", "120"},
                                     std::pair{"--fixed-step", "0.02"}, std::pair{"--screenshot", "last.PNG"},
                                     std::pair{"--instance-report", "60"}})
            for (const std::string& sPart : Option(pName, pValue))
                arguments.push_back(sPart);
        TLaunchOptions options;
        std::string sError;
        ASSERT_TRUE(Parse(arguments, options, sError)) << sError;
        EXPECT_EQ("/tmp/drive", options.sDriveFolder);
        EXPECT_TRUE(options.bHeadless);
        EXPECT_EQ(120u, options.session.nFrameCap);
        EXPECT_DOUBLE_EQ(0.02, options.session.fFixedStep);
        EXPECT_EQ("last.PNG", options.session.sScreenshotPath);
        EXPECT_FALSE(options.session.bRelaunch);
        EXPECT_EQ(Platform::TrapPolicy::Abort, options.eAssertPolicy);
        EXPECT_TRUE(options.bAutoplay);
        EXPECT_TRUE(options.session.bHoldLastPicture);
        EXPECT_DOUBLE_EQ(60.0, options.fInstanceReportPeriod);
    }
}

TEST(LaunchOptions, EnvironmentSetsWhatTheCommandLineDoesNot)
{
    // These live to the end of the test, so they are in force when Parse runs. Switches take words
    // as well as 1, and in any case, as TRUE shows.
    TestSupport::ScopedEnv drive("DRAVELIN_DRIVE", "/env/drive");
    TestSupport::ScopedEnv headless("DRAVELIN_HEADLESS", "yes");
    TestSupport::ScopedEnv frames("DRAVELIN_FRAMES", "30");
    TestSupport::ScopedEnv step("DRAVELIN_FIXED_STEP", "0.25");
    TestSupport::ScopedEnv shot("DRAVELIN_SCREENSHOT", "env.png");
    TestSupport::ScopedEnv relaunch("DRAVELIN_NO_RELAUNCH", "TRUE");
    TestSupport::ScopedEnv assertion("DRAVELIN_ASSERT", "abort");
    TestSupport::ScopedEnv autoplay("DRAVELIN_AUTOPLAY", "1");
    TestSupport::ScopedEnv report("DRAVELIN_INSTANCE_REPORT", "2.5");
    TestSupport::ScopedEnv hold("DRAVELIN_HOLD", "yes");
    TLaunchOptions options;
    std::string sError;
    // Two options are given in both places with different values, to show which side wins: 7
    // frames beat the environment's 30, and continue beats abort. The rest come from the
    // environment alone.
    ASSERT_TRUE(Parse({"--frames", "7", "--assert=continue"}, options, sError)) << sError;
    EXPECT_EQ("/env/drive", options.sDriveFolder);
    EXPECT_TRUE(options.bHeadless);
    EXPECT_EQ(7u, options.session.nFrameCap);
    // 0.25 is the upper end of the permitted range and still taken; 0.26 is refused.
    EXPECT_DOUBLE_EQ(0.25, options.session.fFixedStep);
    EXPECT_EQ("env.png", options.session.sScreenshotPath);
    // The variable is worded as a negative, so a true value turns bRelaunch off.
    EXPECT_FALSE(options.session.bRelaunch);
    EXPECT_EQ(Platform::TrapPolicy::Continue, options.eAssertPolicy);
    EXPECT_TRUE(options.bAutoplay);
    EXPECT_TRUE(options.session.bHoldLastPicture);
    EXPECT_DOUBLE_EQ(2.5, options.fInstanceReportPeriod);
}

TEST(LaunchOptions, SwitchesReadFalseFromTheEnvironmentAndEmptyCountsAsUnset)
{
    TestSupport::ScopedEnv headless("DRAVELIN_HEADLESS", "0");
    TestSupport::ScopedEnv relaunch("DRAVELIN_NO_RELAUNCH", "no");
    // An empty variable is passed over and leaves the default. Were it read as a value, it would
    // be refused as no whole number. On the command line an empty value is an error, as with
    // "--drive=".
    TestSupport::ScopedEnv frames("DRAVELIN_FRAMES", "");
    TLaunchOptions options;
    std::string sError;
    ASSERT_TRUE(Parse({}, options, sError)) << sError;
    EXPECT_FALSE(options.bHeadless);
    EXPECT_TRUE(options.session.bRelaunch);
    EXPECT_EQ(0u, options.session.nFrameCap);
}

TEST(LaunchOptions, BadArgumentsAreRefusedWithTheReason)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* pError;
    };
    // Each row pairs arguments with the whole message. Among the numbers, 4294967296 is 2^32,
    // which cut to 32 bits would become 0, and nan compares false with both bounds, so a test for
    // "too small or too large" alone would let it through. 12x shows that the text must be a
    // number to its end.
    const Case aCases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"drive"}, "unknown option 'drive'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames: '0' is not a whole number of frames from 1"},
        {{"--frames", "-3"}, "--frames: '-3' is not a whole number of frames from 1"},
        {{"--frames", "12x"}, "--frames: '12x' is not a whole number of frames from 1"},
        {{"--frames", "4294967296"}, "--frames: '4294967296' is not a whole number of frames from 1"},
        {{"--fixed-step", "0"}, "--fixed-step: '0' is not a number of seconds from 0.001 to 0.25"},
        {{"--fixed-step", "nan"}, "--fixed-step: 'nan' is not a number of seconds from 0.001 to 0.25"},
        {{"--fixed-step", "inf"}, "--fixed-step: 'inf' is not a number of seconds from 0.001 to 0.25"},
        {{"--fixed-step", "1e9"}, "--fixed-step: '1e9' is not a number of seconds from 0.001 to 0.25"},
        {{"--fixed-step", "0.26"}, "--fixed-step: '0.26' is not a number of seconds from 0.001 to 0.25"},
        {{"--fixed-step", "1e-12"}, "--fixed-step: '1e-12' is not a number of seconds from 0.001 to 0.25"},
        {{"--assert=stop"}, "--assert: 'stop' is not continue or abort"},
        {{"--headless=maybe"}, "--headless: 'maybe' is not 1, true, yes, 0, false or no"},
        {{"--autoplay=always"}, "--autoplay: 'always' is not 1, true, yes, 0, false or no"},
        {{"--drive="}, "--drive: '' is not a folder"},
        {{"--screenshot", ""}, "--screenshot: '' is not a file name ending in .png"},
        {{"--screenshot", "last.jpg"}, "--screenshot: 'last.jpg' is not a file name ending in .png"},
        {{"--screenshot", "last.JPEG"}, "--screenshot: 'last.JPEG' is not a file name ending in .png"},
        {{"--screenshot", "last"}, "--screenshot: 'last' is not a file name ending in .png"},
        {{"--screenshot", "shots/"}, "--screenshot: 'shots/' is not a file name ending in .png"},
        // The window's place comes from the environment only, where a relaunch puts it.
        {{"--window=800x600+0+0"}, "unknown option '--window=800x600+0+0'"},
        {{"=800x600+0+0"}, "unknown option '=800x600+0+0'"},
        {{"--instance-report", "0"}, "--instance-report: '0' is not a number of seconds above 0"},
        {{"--instance-report=-1"}, "--instance-report: '-1' is not a number of seconds above 0"},
        {{"--instance-report", "inf"}, "--instance-report: 'inf' is not a number of seconds above 0"},
        {{"--instance-report"}, "--instance-report needs a value"},
        // A forgotten value: the next option is not taken for it.
        {{"--drive", "--headless"}, "--drive needs a value, not the option '--headless'"},
        {{"--screenshot", "--hold", "x.png"}, "--screenshot needs a value, not the option '--hold'"},
        {{"--frames", "--frames", "3"}, "--frames needs a value, not the option '--frames'"},
        {{"--keys", "--unknown"}, "--keys needs a value, not the option '--unknown'"},
    };
    // Fresh options and error text for each row, so nothing carries over from the one before.
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pError);
        TLaunchOptions options;
        std::string sError;
        EXPECT_FALSE(Parse(c.arguments, options, sError));
        EXPECT_EQ(c.pError, sError);
    }
}

// A value that starts as an option does is given after '='; a single dash is a value.
TEST(LaunchOptions, AValueLikeAnOptionIsGivenAfterEquals)
{
    TLaunchOptions options;
    std::string sError;
    // "--odd" would be refused as a separate argument, but after '=' it is plainly the value.
    // "-.png" begins with one dash only, so it may stand apart, and its ending makes it a valid
    // picture name.
    ASSERT_TRUE(Parse({"--drive=--odd", "--screenshot", "-.png"}, options, sError)) << sError;
    EXPECT_EQ("--odd", options.sDriveFolder);
    EXPECT_EQ("-.png", options.session.sScreenshotPath);
}

TEST(LaunchOptions, BadEnvironmentIsRefusedByItsName)
{
    struct Case {
        const char* pVariable;
        const char* pValue;
        const char* pError;
    };
    // Only the tail of the message; the variable's name and value in front of it are checked
    // separately in the loop.
    const char* pPlace = " is not the window's size and place, WIDTHxHEIGHT+X+Y";
    // The window rows cover a missing place, a zero width, a height out of range, a third offset,
    // an offset without digits and text in place of numbers.
    const Case aCases[] = {
        {"DRAVELIN_FRAMES", "lots", "DRAVELIN_FRAMES: 'lots' is not a whole number of frames from 1"},
        {"DRAVELIN_WINDOW", "800x600", pPlace},
        {"DRAVELIN_WINDOW", "0x600+0+0", pPlace},
        {"DRAVELIN_WINDOW", "800x99999+0+0", pPlace},
        {"DRAVELIN_WINDOW", "800x600+1+2+3", pPlace},
        {"DRAVELIN_WINDOW", "800x600+1+", pPlace},
        {"DRAVELIN_WINDOW", "wide x high+1+2", pPlace},
        {"DRAVELIN_FRAMES_RUN", "many", "DRAVELIN_FRAMES_RUN: 'many' is not a whole number of frames"},
        {"DRAVELIN_FRAMES_RUN", "-1", "DRAVELIN_FRAMES_RUN: '-1' is not a whole number of frames"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pValue);
        // Set for this pass only, so that each row is refused for its own variable.
        TestSupport::ScopedEnv variable(c.pVariable, c.pValue);
        TLaunchOptions options;
        std::string sError;
        EXPECT_FALSE(Parse({}, options, sError));
        EXPECT_NE(std::string::npos, sError.find(c.pError)) << sError;
        // Found at position 0: the message opens with the variable's name, not that of the
        // matching option, so the user knows where the bad value came from.
        EXPECT_EQ(0u, sError.find(std::string(c.pVariable) + ": '" + c.pValue + "'")) << sError;
    }
}

// The window's size and place, as a relaunch hands them on; a place left of or above the first
// screen reads negative.
TEST(LaunchOptions, WindowPlaceComesFromTheEnvironment)
{
    // The plus sign separates and the minus belongs to the number: "+-1920" is an x of -1920.
    for (auto [pText, place] : {std::pair{"800x600+160+152", Platform::WindowPlace{800, 600, 160, 152}},
                                std::pair{"1x1+-1920+-20", Platform::WindowPlace{1, 1, -1920, -20}}}) {
        SCOPED_TRACE(pText);
        TestSupport::ScopedEnv window("DRAVELIN_WINDOW", pText);
        TLaunchOptions options;
        std::string sError;
        ASSERT_TRUE(Parse({}, options, sError)) << sError;
        EXPECT_EQ(place.nWidth, options.window.nWidth);
        EXPECT_EQ(place.nHeight, options.window.nHeight);
        EXPECT_EQ(place.nX, options.window.nX);
        EXPECT_EQ(place.nY, options.window.nY);
        // The text form must come back exactly as it was read, so that a place can pass through
        // the environment without change.
        EXPECT_EQ(pText, Platform::WindowPlaceText(options.window));
    }
}

// A relaunch hands the frames run so far to the new run, whose cap counts on from them; the
// program's own run starts from none.
TEST(LaunchOptions, ARelaunchHandsOnTheFramesRunSoFar)
{
    // Unset at the start, since a leftover count would show up in the first run's nFramesBefore.
    TestSupport::ScopedEnv handedOn(FRAMES_RUN_VARIABLE, nullptr);
    TLaunchOptions first;
    std::string sError;
    ASSERT_TRUE(Parse({"--frames", "10", "--headless"}, first, sError)) << sError;
    EXPECT_EQ(0u, first.session.nFramesBefore);
    Platform::SessionStart(first.session);
    // Four frames stay under the cap of 10, so each frame's end reports that the session goes on.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Platform::SessionFrameEnd());
    // Writes the count into this process's own environment, while the session is still running.
    PassSessionToRelaunch();
    Platform::SessionStop();
    ASSERT_NE(nullptr, std::getenv(FRAMES_RUN_VARIABLE));
    EXPECT_STREQ("4", std::getenv(FRAMES_RUN_VARIABLE));

    TLaunchOptions relaunched;
    // The same arguments again, as a relaunched program would get them. The cap stays 10 and is
    // not reduced; with 4 frames already run, 6 are left.
    ASSERT_TRUE(Parse({"--frames", "10", "--headless"}, relaunched, sError)) << sError;
    EXPECT_EQ(4u, relaunched.session.nFramesBefore);
    EXPECT_EQ(10u, relaunched.session.nFrameCap);
}

// Only a misuse of the command line points at --help; a place that does not serve is named alone.
TEST(LaunchOptions, OnlyACommandLineMisusePointsAtTheHelp)
{
    // Both helpers add the program's name in front and a line break at the end; the pointer to
    // --help comes from this one alone.
    EXPECT_EQ("dravelin: unknown option '--fast'; see --help\n", LaunchMisuseLine("unknown option '--fast'"));
    EXPECT_EQ("dravelin: the drive folder /none does not exist\n",
              LaunchFailureLine("the drive folder /none does not exist"));
}

TEST(LaunchOptions, HelpIsAskedFor)
{
    TLaunchOptions options;
    std::string sError;
    // Asking for help is a successful parse, even beside other options; the caller has to look at
    // bHelp.
    ASSERT_TRUE(Parse({"--frames", "3", "--help"}, options, sError));
    EXPECT_TRUE(options.bHelp);
    EXPECT_NE(std::string::npos, std::string(GetLaunchUsage()).find("--no-relaunch"));
}

// A key script: arrow keys by name at the ends of frames; anything else is refused whole.
TEST(LaunchOptions, KeyScriptNamesFramesAndArrowKeys)
{
    TLaunchOptions options;
    std::string sError;
    ASSERT_TRUE(Parse({"--keys", "1:right,2:Up,2:left,10:down"}, options, sError)) << sError;
    // Windows virtual-key codes: left 0x25, up 0x26, right 0x27, down 0x28. Key names match in any
    // case, and two keys may share a frame, kept in the order written.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{1, 0x27}, {2, 0x26}, {2, 0x25}, {10, 0x28}};
    // Stops the test on a wrong count, since the loop below indexes the parsed keys by the
    // expected size.
    ASSERT_EQ(expected.size(), options.session.keys.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, options.session.keys[i].nFrame);
        EXPECT_EQ(expected[i].second, options.session.keys[i].nVirtualKey);
    }
    // Frames count from 1, so 0 is refused. A trailing comma leaves an empty pair, and in "1:up,2"
    // the good first pair does not save the script.
    for (const char* pBad : {"", "right", "0:right", "1:enter", "1:right,", "x:up", "1:up,2"}) {
        SCOPED_TRACE(pBad);
        TLaunchOptions bad;
        EXPECT_FALSE(Parse({"--keys", pBad}, bad, sError));
        EXPECT_NE(std::string::npos, sError.find("is not FRAME:KEY pairs")) << sError;
    }
}

} // namespace
