/*
 * SetUp selects the test display before it creates the device, and a failure in either step leaves
 * m_pDevice null for derived fixtures to check.
 */
#pragma once
// A fresh device on the shared headless test display.
#include "Platform/Device/Device.h"
#include "Support/TestDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class DeviceFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::UseTestDisplay());
        std::string sError;
        m_pDevice = Platform::Device::Create(sError);
        ASSERT_NE(nullptr, m_pDevice) << sError;
    }

    std::unique_ptr<Platform::Device> m_pDevice;
};
