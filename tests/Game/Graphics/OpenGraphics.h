#pragma once
// A fixture with the graphics layer open on a headless display, data paths resolved on the
// data drive, which has the shader data (ShaderData.h).
#include "Game/Graphics/Graphics.h"
#include "Game/Graphics/ShaderData.h"
#include "Kits/RenderWare/RwTexDictionary.h"
#include "Platform/Files/Drive.h"
#include "Platform/Display/Display.h"
#include "Support/DataDrive.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/PathResolver.h"

#include <gtest/gtest.h>

class OpenGraphics : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = false});
        SetPathResolver(&m_Resolver);
        TestSupport::CopyShaderData(Platform::GetDriveFolder());
        GraphicsOpen();
    }

    void TearDown() override
    {
        GraphicsClose();
        SetPathResolver(nullptr);
    }

    TPathResolver m_Resolver;
};

// The same with every class factory made after the graphics layer opened, as the program does;
// the instances die and the factories end before it closes.
class OpenGraphicsWithFactories : public OpenGraphics {
protected:
    void SetUp() override
    {
        OpenGraphics::SetUp();
        g_nLastUniqueId = 0;
        CreateAllFactories();
    }

    void TearDown() override
    {
        DestroyInstances(ALL_CONTEXTS);
        TerminateAllFactories();
        OpenGraphics::TearDown();
    }

    template <class T>
    static T* Create()
    {
        return static_cast<T*>(T::GetFactory()->CreateInstance(0));
    }
};

// The same over a drive of the test's own files. A level or model read from it makes its texture
// dictionary current; none is current once the test ends, before its instances die.
class OpenGraphicsOnDrive : public OpenGraphicsWithFactories {
protected:
    void TearDown() override
    {
        RwTexDictionarySetCurrent(nullptr);
        OpenGraphicsWithFactories::TearDown();
    }

    TestSupport::DataDrive m_Drive;
};
