#pragma once
// TSoundSourceTemplate: how one kind of sound plays, shared by every source of that kind (each
// bullet's shot, each enemy's hit): which sample, at which base volume and channel priority, and
// in which sound groups. The sources reach the sound manager through their template. A voice's
// volume is the master volume times the template's volume times the product of its groups'
// volumes times the source's own volume.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Sound/SoundGroup.h"
#include "TAV/Sound/SoundMgr.h"
#include "TAV/Sound/SoundSample.h"

#include <cstdint>
#include <vector>

class TSoundSourceTemplate : public TInstance {
    TAV_DECLARE_CLASS(TSoundSourceTemplate);
    TAV_DECLARE_FIELDS();

public:
    // Leaves the manager's templates.
    ~TSoundSourceTemplate() override;

    // Joins the manager's templates. A template without a sample registers too, but no source
    // may play it.
    void Initialize(bool bPropertiesRead) override;
    // Packages and snapshots carry the six properties; reading only stores them. A package that
    // holds "SoundGroupList" replaces the list; one without it leaves the list as it was.

    float GetVolume() const { return m_fVolume; }
    // Voices already playing keep their volume until it is applied again.
    void SetVolume(float fVolume) { m_fVolume = fVolume; }
    // Kept in packages and snapshots; nothing in the sound system reads it.
    bool GetReverbEnabled() const { return m_bReverbEnabled; }
    int32_t GetPriority() const { return m_nPriority; }
    TSoundMgr* GetSoundMgr() const { return m_pSoundMgr.GetLivePtr(); }
    TSoundSample* GetSample() const { return m_pSample.GetLivePtr(); }
    // Whether a package gave the properties: one that left the manager or sample unset named it.
    bool IsReadFromPackage() const { return m_bReadFromPackage; }
    std::vector<TRawPtr<TSoundGroup>>& GetSoundGroupList() { return m_SoundGroupList; }

    // The product of the listed groups' volumes, from 1.0, computed at every call. A group listed
    // twice counts twice; an entry whose group is gone is skipped, with a warning the first time.
    float GetGroupVolume() const;

private:
    void WarnOfMissingGroup() const;

    float m_fVolume = 1.0f;
    bool m_bReverbEnabled = false;
    int32_t m_nPriority = 0;
    TRawPtr<TSoundMgr> m_pSoundMgr;
    TRawPtr<TSoundSample> m_pSample;
    std::vector<TRawPtr<TSoundGroup>> m_SoundGroupList;
    mutable bool m_bToldOfMissingGroup = false;
    bool m_bReadFromPackage = false;
};
