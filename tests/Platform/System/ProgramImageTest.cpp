#include "Platform/System/ProgramImage.h"

#include "Platform/System/DebugOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int NOT_REPLACED = 42;

// A descriptor number far above what a starting program opens, so the new run cannot reuse it.
constexpr int KEPT_DESCRIPTOR = 900;
constexpr const char* KEPT_DESCRIPTOR_VARIABLE = "RELAUNCH_TEST_DESCRIPTOR";
constexpr const char* KEPT_NAME_VARIABLE = "RELAUNCH_TEST_NAME";

// Runs the relaunch in a child process whose output is dropped, its stderr written to the file
// when one is named; the child's exit status. The child holds KEPT_DESCRIPTOR open, without
// close-on-exec, when it relaunches, and writes the messages on the debugger output before.
int ExitStatusOfRelaunch(std::span<char* const> arguments, const char* pErrorFile = nullptr,
                         const std::vector<const char*>& aMessages = {})
{
    pid_t nChild = fork();
    if (nChild == 0) {
        int nNull = open("/dev/null", O_WRONLY);
        dup2(nNull, STDOUT_FILENO);
        dup2(pErrorFile != nullptr ? open(pErrorFile, O_WRONLY | O_CREAT | O_TRUNC, 0600) : nNull, STDERR_FILENO);
        dup2(nNull, KEPT_DESCRIPTOR);
        Platform::SetDebugOutputHook(nullptr);
        for (const char* pMessage : aMessages)
            Platform::DebugOutput(pMessage);
        Platform::SetLaunchArguments(arguments);
        Platform::RelaunchImage();
        _exit(NOT_REPLACED);
    }
    int nStatus = 0;
    waitpid(nChild, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// This test program is the image. Run again with a filter that selects no test and an output
// file, it writes the file and ends with status 0, which a child that was not replaced never does.
TEST(Relaunch, RunsTheOwnImageAgainWithTheKeptArguments)
{
    std::filesystem::path report = std::filesystem::temp_directory_path() / ("relaunch_" + std::to_string(getpid()) + ".xml");
    std::filesystem::remove(report);
    std::string sName = "tests_platform";
    std::string sFilter = "--gtest_filter=NoSuchTest.Anywhere";
    std::string sOutput = "--gtest_output=xml:" + report.string();
    std::array<char*, 3> arguments{sName.data(), sFilter.data(), sOutput.data()};
    EXPECT_EQ(0, ExitStatusOfRelaunch(arguments));
    EXPECT_TRUE(std::filesystem::exists(report));
    std::filesystem::remove(report);
}

// The old run's output ends before the new run starts: a line still repeating gets its count.
TEST(Relaunch, TheOldRunsRepeatedLineGetsItsCount)
{
    std::filesystem::path errors = std::filesystem::temp_directory_path() / ("relaunch_" + std::to_string(getpid()) + ".err");
    std::string sName = "tests_platform";
    std::string sFilter = "--gtest_filter=NoSuchTest.Anywhere";
    std::array<char*, 2> arguments{sName.data(), sFilter.data()};
    EXPECT_EQ(0, ExitStatusOfRelaunch(arguments, errors.c_str(), {"again\n", "again\n", "again\n"}));
    std::ifstream file(errors);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_EQ(0u, text.str().find("again\n(the line above repeated 2 more times)\n")) << text.str();
    std::filesystem::remove(errors);
}

// Runs only inside a relaunched test program: the descriptor the old run held is gone.
TEST(Relaunch, NewRunHoldsNoDescriptorOfTheOldRun)
{
    if (std::getenv(KEPT_DESCRIPTOR_VARIABLE) == nullptr)
        GTEST_SKIP() << "runs inside RelaunchedRunStartsWithoutTheOldRunsDescriptors";
    EXPECT_EQ(-1, fcntl(KEPT_DESCRIPTOR, F_GETFD));
}

TEST(Relaunch, RelaunchedRunStartsWithoutTheOldRunsDescriptors)
{
    setenv(KEPT_DESCRIPTOR_VARIABLE, "1", 1);
    std::string sName = "tests_platform";
    std::string sFilter = "--gtest_filter=Relaunch.NewRunHoldsNoDescriptorOfTheOldRun";
    std::array<char*, 2> arguments{sName.data(), sFilter.data()};
    EXPECT_EQ(0, ExitStatusOfRelaunch(arguments));
    unsetenv(KEPT_DESCRIPTOR_VARIABLE);
}

// Runs only inside a relaunched test program: the process keeps its program's name, which ps,
// top and pkill show and find.
TEST(Relaunch, NewRunKeepsTheProgramsName)
{
    if (std::getenv(KEPT_NAME_VARIABLE) == nullptr)
        GTEST_SKIP() << "runs inside RelaunchedRunKeepsTheProgramsName";
    std::ifstream comm("/proc/self/comm");
    std::string sName;
    std::getline(comm, sName);
    EXPECT_EQ("tests_platform", sName);
}

TEST(Relaunch, RelaunchedRunKeepsTheProgramsName)
{
    setenv(KEPT_NAME_VARIABLE, "1", 1);
    std::string sName = "tests_platform";
    std::string sFilter = "--gtest_filter=Relaunch.NewRunKeepsTheProgramsName";
    std::array<char*, 2> arguments{sName.data(), sFilter.data()};
    EXPECT_EQ(0, ExitStatusOfRelaunch(arguments));
    unsetenv(KEPT_NAME_VARIABLE);
}

TEST(ProgramImage, FolderHoldsTheRunningTestProgram)
{
    std::string sFolder = Platform::GetImageFolder();
    ASSERT_FALSE(sFolder.empty());
    EXPECT_NE('/', sFolder.back());
    EXPECT_TRUE(std::filesystem::exists(sFolder + "/tests_platform"));
}

} // namespace
