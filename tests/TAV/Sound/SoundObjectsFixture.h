#pragma once
// The sound objects' tests' world: the sound manager's, with sound files written on the test
// drive and packages of groups, samples, templates, listeners and sources loaded by the package
// reader, as the game loads them. Instances are named by ids from 0x100 on; the manager is 0x100.
#include "SoundMgrFixture.h"

#include "TAV/Sound/SoundGroup.h"
#include "TAV/Sound/SoundListener.h"
#include "TAV/Sound/SoundSample.h"
#include "TAV/Sound/SoundSource.h"
#include "TAV/Sound/SoundSourceTemplate.h"

#include <string>
#include <vector>

class SoundObjectsTest : public SoundMgrTest {
protected:
    static constexpr uint32_t ID_MGR = 0x100;

    void SetUp() override
    {
        SoundMgrTest::SetUp();
        ASSERT_EQ(TSoundListener::GetNumListeners(), 0);
    }

    // A sine tone of nFrames at nRate in "Data/Sound/<name>".
    void WriteTone(const std::string& sName, int nChannels, int nRate, int nFrames, double dHz = 440.0);

    // Loads a package of the manager (with the given properties) and the elements as the file
    // "Data\Sound.xmp". Loading again replaces everything of the earlier load.
    void Load(const std::string& sElements, const std::string& sManagerProperties = "");

    template <class T>
    static T* Find(uint32_t nId)
    {
        TInstance* pInstance = TInstance::FindInstance(nId);
        return pInstance != nullptr ? static_cast<T*>(pInstance->QueryInterface(T::GetClassId())) : nullptr;
    }
    static TSoundMgrXBox* Mgr() { return Find<TSoundMgrXBox>(ID_MGR); }

    // Package elements. A reference of 0 is left out.
    static std::string Ref(uint32_t nId);
    static std::string Group(uint32_t nId, const std::string& sVolume);
    static std::string Sample(uint32_t nId, const std::string& sFile, bool bLooping, bool b3D, bool bStreamed,
                              const std::string& sMoreProperties = "");
    static std::string Template(uint32_t nId, uint32_t nSample, const std::string& sVolume,
                                const std::vector<uint32_t>& groups = {}, int nPriority = 0);
    static std::string Listener(uint32_t nId);
    static std::string Source(uint32_t nId, uint32_t nTemplate, uint32_t nListener);

    // A copy of the kit's channel of a handle; the test fails when the handle is stale.
    static AudioKit::Channel ChannelOf(int hChannel);
};
