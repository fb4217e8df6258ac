/*
 * Drives the engine through its states: Init, Open and Start lead up, and Stop, Close and Term
 * lead back down. A call made in the wrong state must fail with a message and leave the state
 * alone. The device and display exist only from Open to Close, while plug-ins register between
 * Init and Open and run from Start to Stop. The plug-in callbacks log to one global list, which
 * the tests compare with the expected order.
 */
#include "Kits/RenderWare/RwEngine.h"

#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Platform/Display/Display.h"
#include "Support/KitMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::KitMessages;

// What the engine plug-ins of a test saw, in order.
std::vector<std::string> g_PluginCalls;

// Marks the plug-in's own bytes with 42, so that RecordClose can show the data lasted until the
// stop. A plug-in of size 0 owns no bytes, so nothing may be written at its offset. Returning the
// engine pointer reports success.
void* RecordOpen(void* pEngine, int32_t nOffset, int32_t nSize)
{
    g_PluginCalls.push_back("open " + std::to_string(nOffset) + " " + std::to_string(nSize));
    if (nSize > 0)
        static_cast<char*>(pEngine)[nOffset] = 42;
    return pEngine;
}

// Tells what the plug-in's data held: "-" when it has none.
void* RecordClose(void* pEngine, int32_t nOffset, int32_t nSize)
{
    std::string sData = nSize > 0 ? std::to_string(static_cast<char*>(pEngine)[nOffset]) : "-";
    g_PluginCalls.push_back("close " + std::to_string(nOffset) + " " + sData);
    return pEngine;
}

// A null return is what tells the engine that the plug-in did not start.
void* FailOpen(void*, int32_t, int32_t)
{
    g_PluginCalls.push_back("fail");
    return nullptr;
}

class RwEngine : public testing::Test {
protected:
    void SetUp() override
    {
        // The list is global and would otherwise carry calls over from an earlier test in the same
        // process.
        g_PluginCalls.clear();
        Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = false});
        RwXboxDeviceConfigGetDefaultValues(&m_Config);
        // Only the width is set here; the height of 480 that the tests see comes with the default
        // values.
        m_Config.backBufferWidth = 720;
    }

    bool Open()
    {
        // The parameters point at m_Config itself, so a test alters m_Config before calling this.
        RwEngineOpenParams params{&m_Config};
        return RwEngineOpen(&params);
    }

    RwXboxDeviceConfig m_Config{};
};

TEST_F(RwEngine, RunsItsLifecycleInOrderAndTheDeviceLivesWhileOpen)
{
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x1000000));
    EXPECT_EQ(nullptr, RwXboxGetCurrentD3DDevice());
    ASSERT_TRUE(Open());
    ASSERT_NE(nullptr, RwXboxGetCurrentD3DDevice());
    EXPECT_EQ(720u, Platform::DisplayGetWidth());
    EXPECT_EQ(480u, Platform::DisplayGetHeight());
    ASSERT_TRUE(RwEngineStart());
    ASSERT_TRUE(RwEngineStop());
    ASSERT_TRUE(RwEngineClose());
    EXPECT_EQ(nullptr, RwXboxGetCurrentD3DDevice());
    EXPECT_FALSE(Platform::DisplayIsOpen());
    ASSERT_TRUE(RwEngineTerm());
    // And again from the start.
    EXPECT_TRUE(RwEngineInit(nullptr, 0, 0x1000000));
    EXPECT_TRUE(RwEngineTerm());
}

TEST_F(RwEngine, CallsOutOfOrderFailAndSayWhy)
{
    KitMessages messages;
    EXPECT_FALSE(RwEngineOpen(nullptr));
    EXPECT_FALSE(RwEngineStart());
    EXPECT_FALSE(RwEngineStop());
    EXPECT_FALSE(RwEngineClose());
    EXPECT_FALSE(RwEngineTerm());
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    EXPECT_FALSE(RwEngineInit(nullptr, 0, 0));
    EXPECT_FALSE(RwEngineStart());
    EXPECT_FALSE(RwEngineClose());
    ASSERT_TRUE(RwEngineTerm());
    // Five calls on a terminated engine, a second Init, and a Start and a Close before any Open
    // make eight failures. The successful calls add no message, so index 5 is the second Init.
    ASSERT_EQ(8u, messages.Count());
    EXPECT_EQ("RwEngineOpen: the engine is terminated, not initialised", messages.Text(0));
    EXPECT_EQ(rwDEBUGERROR, messages.Type(0));
    EXPECT_EQ("RwEngineInit: the engine is initialised, not terminated", messages.Text(5));
}

TEST_F(RwEngine, RefusesConfigurationsItCannotOpenAndStaysInitialised)
{
    KitMessages messages;
    const RwEngineOpenParams noConfig{nullptr};
    RwMemoryFunctions memoryFunctions{};
    // Even an empty table of memory functions is refused, and the engine stays terminated, so the
    // Init that follows succeeds.
    EXPECT_FALSE(RwEngineInit(&memoryFunctions, 0, 0));
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    EXPECT_FALSE(RwEngineOpen(&noConfig));

    RwXboxDeviceConfig good = m_Config;
    // The unary plus turns each lambda into a plain function pointer. Without it every lambda has
    // its own type and the list's element type could not be deduced.
    const auto aBreak = {
        +[](RwXboxDeviceConfig& c) { c.backBufferFormat = 5; },
        +[](RwXboxDeviceConfig& c) { c.depthStencilFormat = 0x2C; },
        +[](RwXboxDeviceConfig& c) { c.multiSampleType = 0x1021; },
        +[](RwXboxDeviceConfig& c) { c.backBufferWidth = 0; },
        +[](RwXboxDeviceConfig& c) { c.backBufferHeight = 100000; },
    };
    for (auto fnBreak : aBreak) {
        // Starting again from the good configuration leaves exactly one broken field in each
        // round.
        m_Config = good;
        fnBreak(m_Config);
        EXPECT_FALSE(Open());
        EXPECT_EQ(nullptr, RwXboxGetCurrentD3DDevice());
        EXPECT_FALSE(Platform::DisplayIsOpen());
    }
    // One message for the memory functions, one for the null configuration and five for the broken
    // fields make seven.
    EXPECT_EQ(7u, messages.Count());
    m_Config = good;
    EXPECT_TRUE(Open());
    EXPECT_TRUE(RwEngineClose());
    EXPECT_TRUE(RwEngineTerm());
}

TEST_F(RwEngine, EnginePluginsStartAndStopWithTheEngine)
{
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    EXPECT_EQ(0, RwEngineRegisterPlugin(4, 0xACDE00, RecordOpen, RecordClose));
    // The first plug-in asked for 4 bytes, yet the next offset is 8, so the space is rounded up. A
    // size of 0 still receives an offset of its own.
    EXPECT_EQ(8, RwEngineRegisterPlugin(0, 0x123, RecordOpen, RecordClose));
    EXPECT_EQ(8, RwEngineGetPluginOffset(0x123));
    EXPECT_EQ(-1, RwEngineGetPluginOffset(0x124));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(g_PluginCalls.empty()) << "opening starts no plug-in";
    ASSERT_TRUE(RwEngineStart());
    ASSERT_TRUE(RwEngineStop());
    // Plug-ins close in the reverse of their opening order, so a later one can rely on an earlier
    // one throughout its life. The 42 is the value written at the start.
    const std::vector<std::string> expected = {"open 0 4", "open 8 0", "close 8 -", "close 0 42"};
    EXPECT_EQ(expected, g_PluginCalls);
    RwEngineClose();
    RwEngineTerm();
}

TEST_F(RwEngine, APluginWithoutDataStartsWhenItIsTheOnlyOne)
{
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    EXPECT_EQ(0, RwEngineRegisterPlugin(0, 0xACDE00, RecordOpen, RecordClose));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(RwEngineStart());
    EXPECT_TRUE(RwEngineStop());
    // One open and one close are expected even though no plug-in data exists at all.
    EXPECT_EQ(2u, g_PluginCalls.size());
    RwEngineClose();
    RwEngineTerm();
}

TEST_F(RwEngine, APluginThatFailsToStartFailsTheStart)
{
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    RwEngineRegisterPlugin(4, 1, RecordOpen, RecordClose);
    RwEngineRegisterPlugin(4, 2, FailOpen, RecordClose);
    RwEngineRegisterPlugin(4, 3, RecordOpen, RecordClose);
    ASSERT_TRUE(Open());
    {
        KitMessages messages;
        EXPECT_FALSE(RwEngineStart());
        EXPECT_EQ(1u, messages.Count());
    }
    // The start ends at the failing plug-in: the third is never opened, the failed one is not
    // closed, and the first, already open, is closed again.
    const std::vector<std::string> expected = {"open 0 4", "fail", "close 0 42"};
    EXPECT_EQ(expected, g_PluginCalls);
    EXPECT_TRUE(RwEngineClose()) << "the engine stays open";
    RwEngineTerm();
}

TEST_F(RwEngine, PluginsRegisterOnlyBetweenInitAndOpenAndOnlyOnce)
{
    KitMessages messages;
    EXPECT_EQ(-1, RwEngineRegisterPlugin(0, 7, nullptr, nullptr)) << "before init";
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    EXPECT_TRUE(RpWorldPluginAttach());
    EXPECT_TRUE(RpUserDataPluginAttach());
    EXPECT_TRUE(RpSkinPluginAttach());
    EXPECT_TRUE(RpHAnimPluginAttach());
    EXPECT_TRUE(RpPTankPluginAttach());
    for (uint32_t nID : {rwID_WORLDPLUGIN, rwID_USERDATAPLUGIN, rwID_SKINPLUGIN, rwID_HANIMPLUGIN, rwID_PTANKPLUGIN})
        EXPECT_LE(0, RwEngineGetPluginOffset(nID)) << nID;
    EXPECT_FALSE(RpSkinPluginAttach()) << "attached twice";
    EXPECT_EQ(-1, RwEngineRegisterPlugin(-4, 8, nullptr, nullptr));
    ASSERT_TRUE(Open());
    EXPECT_EQ(-1, RwEngineRegisterPlugin(0, 9, nullptr, nullptr)) << "after open";
    // The four refusals are the registration before Init, the second skin attachment, the negative
    // size and the registration after Open.
    EXPECT_EQ(4u, messages.Count());
    RwEngineClose();
    RwEngineTerm();
    EXPECT_EQ(-1, RwEngineGetPluginOffset(rwID_SKINPLUGIN)) << "terminating forgets the plug-ins";
}

} // namespace
