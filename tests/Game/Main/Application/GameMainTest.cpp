#include "Game/Main/Application/GameMain.h"

#include "Game/Engine/General/Clock.h"
#include "Game/Engine/ParticleSystem/ParticleSystem.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using GameMainTest = ObjectModelTest;

// One line per instance: address, class, id as "$" and eight upper-case hex digits, name.
TEST_F(GameMainTest, InstanceLineNamesAddressClassIdAndName)
{
    TParticleSystem* pNamed = CreateNamed<TParticleSystem>("TestPS");
    TClock* pUnnamed = Create<TClock>();
    pUnnamed->Initialize(false);
    TestSupport::DebugOutputCapture output;
    DumpInstance(pNamed, nullptr);
    DumpInstance(pUnnamed, this);
    char sNamedId[16];
    std::snprintf(sNamedId, sizeof(sNamedId), "%08X", pNamed->GetId());
    EXPECT_EQ("Instance = 0x" + AddressText(pNamed) + ", Factory = TParticleSystem, ID = $" + sNamedId +
                  ", Name = TestPS\n" + "Instance = 0x" + AddressText(pUnnamed) +
                  ", Factory = TClock, ID = $80000001, Name = (null)\n",
              output.Text());
}

// The header, then the instances in the order of the factory list: the particle system's class
// stands before the clock's.
TEST_F(GameMainTest, DumpOfAllInstancesFollowsTheFactoryList)
{
    Create<TClock>()->SetName("Clock.Test");
    Create<TParticleSystem>()->SetName("TestPS");
    TestSupport::DebugOutputCapture output;
    DumpAllInstances();
    std::string sText = output.Text();
    EXPECT_EQ(0u, sText.find("Dumping all instances...\n"));
    size_t nSystem = sText.find("Name = TestPS\n");
    size_t nClock = sText.find("Name = Clock.Test\n");
    ASSERT_NE(std::string::npos, nSystem);
    ASSERT_NE(std::string::npos, nClock);
    EXPECT_LT(nSystem, nClock);
    EXPECT_EQ(3, std::count(sText.begin(), sText.end(), '\n'));
}

} // namespace
