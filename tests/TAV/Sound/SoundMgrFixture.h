#pragma once
// The sound manager tests' world: a running object model over SDL's dummy sound device, and a
// data drive of the test's own.
#include "TAV/Sound/SoundMgrXBox.h"

#include "Kits/Audio/AudioKit.h"
#include "Support/DataDrive.h"
#include "Support/ScopedEnv.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <string>
#include <vector>

class SoundMgrTest : public ObjectModelTest {
protected:
    void TearDown() override
    {
        ObjectModelTest::TearDown();
        AudioKit::Close(); // a test that failed half-way leaves no kit running for the next one
    }

    void DestroyNow(TInstance* pInstance)
    {
        MarkAsGarbage(pInstance);
        TerminateGarbage();
    }

    // A manager read from the values, as the package reader makes it; reading errors fail the test.
    TSoundMgrXBox* Read(std::vector<TestSupport::ArchiveNode> values)
    {
        auto* pMgr = Create<TSoundMgrXBox>();
        TestSupport::ArchiveNode root = TestSupport::ArchiveNode::Group("", std::move(values));
        TestSupport::MemoryArchiveReader reader(root);
        pMgr->ReadProperties(&reader);
        EXPECT_EQ(reader.m_Errors, std::vector<std::string>());
        return pMgr;
    }

    static std::string Written(TInstance* pInstance)
    {
        TestSupport::ArchiveNode root;
        TestSupport::MemoryArchiveWriter writer(root);
        pInstance->WriteProperties(&writer);
        return root.Text();
    }

    TestSupport::ScopedEnv m_Driver{"SDL_AUDIODRIVER", "dummy"};
    TestSupport::DataDrive m_Drive;
};
