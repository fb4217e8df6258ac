#pragma once
// The engine initialised with the shader plug-in attached, and a texture loader that makes a
// texture (without pixels) of any name except those that begin with "missing".
#include "Game/Shader/Shader.h"
#include "Kits/RenderWare/RwEngine.h"

#include <gtest/gtest.h>

#include <cstring>

class ShaderPluginFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
        ASSERT_TRUE(RpShaderPluginAttach());
        m_pPreviousLoader = RwTextureGetReadCallBack();
        RwTextureSetReadCallBack(LoadAnyButMissing);
    }

    void TearDown() override
    {
        RwTextureSetReadCallBack(m_pPreviousLoader);
        RwEngineTerm();
    }

    static RwTexture* MakeTexture(const char* pName) { return RwTextureSetName(RwTextureCreate(nullptr), pName); }

private:
    static RwTexture* LoadAnyButMissing(const char* pName, const char*)
    {
        return std::strncmp(pName, "missing", 7) == 0 ? nullptr : MakeTexture(pName);
    }

    RwTextureCallBackRead m_pPreviousLoader = nullptr;
};
