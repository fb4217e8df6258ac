#pragma once
// A fixture with the engine started on a headless 720 x 480 device.
#include "Kits/RenderWare/RwEngine.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Platform/Display/Display.h"

#include <gtest/gtest.h>

class StartedEngine : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = false});
        RwXboxDeviceConfig config;
        RwXboxDeviceConfigGetDefaultValues(&config);
        config.backBufferWidth = 720;
        RwEngineOpenParams params{&config};
        ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
        AttachPlugins();
        ASSERT_TRUE(RwEngineOpen(&params));
        ASSERT_TRUE(RwEngineStart());
        m_pDevice = RwXboxGetCurrentD3DDevice();
    }

    void TearDown() override
    {
        RwEngineStop();
        RwEngineClose();
        RwEngineTerm();
    }

    // Between the engine's initialisation and its opening, where plug-ins attach.
    virtual void AttachPlugins() {}

    Platform::Device* m_pDevice = nullptr;
};
