// The program on damaged copies of the demo's files, headless at a fixed step, as the main loop
// runs it: a refused file is reported while the game loads, and the game then runs on without an
// assertion a frame.
#include "Game/Main/Application/Application.h"
#include "Game/Main/DemoData.h"
#include "Platform/System/Session.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/Cast.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Seconds a frame.
constexpr double DAMAGED_DATA_FRAME = 0.1;

struct Damage {
    const char* sName;
    const char* sFile; // under the drive folder
    std::function<void(std::string& sBytes)> fnDamage;
};

void PutUInt32(std::string& sBytes, size_t nAt, uint32_t nValue)
{
    ASSERT_LE(nAt + 4, sBytes.size());
    std::memcpy(sBytes.data() + nAt, &nValue, 4);
}

uint32_t GetUInt32(const std::string& sBytes, size_t nAt)
{
    uint32_t nValue = 0;
    std::memcpy(&nValue, sBytes.data() + nAt, 4);
    return nValue;
}

// The vertex count of a model's first geometry: a geometry chunk (0x0F) opens with its struct
// (0x01), which holds the flags, the triangle count and then the vertex count.
void SetFirstVertexCount(std::string& sBytes, uint32_t nCount)
{
    for (size_t nAt = 0; nAt + 36 <= sBytes.size(); ++nAt) {
        if (GetUInt32(sBytes, nAt) == 0x0F && GetUInt32(sBytes, nAt + 12) == 0x01) {
            PutUInt32(sBytes, nAt + 32, nCount);
            return;
        }
    }
    FAIL() << "no geometry in the model";
}

const Damage DAMAGES[] = {
    {"the game package cut in half", "Data/_packages/_Game.xmp",
     [](std::string& sBytes) { sBytes.resize(sBytes.size() / 2); }},
    {"the fighter's model claiming 0xFFFFFFFF vertices", "Data/Game/Models/Fighter.dff",
     [](std::string& sBytes) { SetFirstVertexCount(sBytes, 0xFFFFFFFF); }},
    // The key count opens a curve file.
    {"the first section's curve claiming 0xFFFFFFFF keys", "Data/Game/Levels/Flow/S1.curve",
     [](std::string& sBytes) { PutUInt32(sBytes, 0, 0xFFFFFFFF); }},
};

class DamagedDataTest : public DemoDataTest, public testing::WithParamInterface<Damage> {
protected:
    void TearDown() override
    {
        Platform::SessionStop();
        DemoDataTest::TearDown();
    }

    // The damage done to the copy, and the attract movie left out of the copy's application
    // package, so that the game starts at once.
    void DamageTheCopy()
    {
        const Damage& damage = GetParam();
        std::string sBytes = m_Drive.ReadFile(damage.sFile);
        ASSERT_FALSE(sBytes.empty()) << damage.sFile;
        ASSERT_NO_FATAL_FAILURE(damage.fnDamage(sBytes));
        m_Drive.WriteFile(damage.sFile, sBytes);
        ASSERT_NO_FATAL_FAILURE(TestSupport::EditDemoFile(
            m_Drive, "Data/_packages/_Application_Xbox.xmp", "<Item>REF:AttractMovieState.Application</Item>", ""));
    }

    // Loads the application package as the program does and runs its main loop for the frames.
    void Run(uint32_t nFrames)
    {
        {
            TXmlArchive archive;
            archive.LoadFromFile("Data\\_packages\\_Application_Xbox.xmp", ELoadMode::LOAD_AUTO);
        }
        auto* pApplication = Cast<TApplication>(FindInstanceByName("Dravelin.Application"));
        ASSERT_NE(nullptr, pApplication);
        Platform::SessionSettings settings;
        settings.nFrameCap = nFrames;
        settings.fFixedStep = DAMAGED_DATA_FRAME;
        Platform::SessionStart(settings);
        pApplication->Run();
    }
};

// The refusal, and what it leaves unset, is reported while the game loads, naming the file; the
// frames of play after it report nothing.
TEST_P(DamagedDataTest, TheRefusedFileIsReportedAndTheGameRunsOnWithoutAssertions)
{
    ASSERT_NO_FATAL_FAILURE(DamageTheCopy());
    TestSupport::ExpectAssertions expected;
    TestSupport::DebugOutputCapture output;
    ASSERT_NO_FATAL_FAILURE(Run(60));
    std::string sReports = output.Text();
    for (const TestSupport::CapturedAssertion& assertion : expected.Captured())
        sReports += assertion.sExpression + ": " + assertion.sMessage + "\n";
    EXPECT_NE(std::string::npos, sReports.find(std::strrchr(GetParam().sFile, '/') + 1))
        << "the damaged file is named:\n"
        << sReports;
    // A handful while the game loads; one a frame would be sixty.
    EXPECT_LE(expected.Count(), 8u) << expected.Expressions();
}

INSTANTIATE_TEST_SUITE_P(DemoFiles, DamagedDataTest, testing::ValuesIn(DAMAGES),
                         [](const testing::TestParamInfo<Damage>& info) {
                             std::string sName;
                             for (const char* p = info.param.sName; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     sName += *p;
                             return sName;
                         });

} // namespace
