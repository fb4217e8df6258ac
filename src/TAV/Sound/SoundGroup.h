#pragma once
// TSoundGroup: a named volume factor of the sound system, such as the effects or the music.
// Every voice whose source template lists the group is scaled by its volume. A new group's volume
// is 0: a group that its package gives no volume silences its templates. Changing the volume
// reaches voices that already play only when their volume is applied again (their next Play, or
// a change of the master volume).
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Sound/SoundMgr.h"

class TSoundGroup : public TInstance {
    TAV_DECLARE_CLASS(TSoundGroup);
    TAV_DECLARE_FIELDS();

public:
    // Leaves the manager's groups.
    ~TSoundGroup() override;

    // Joins the manager's groups.
    void Initialize(bool bPropertiesRead) override;
    // Packages and snapshots carry Volume and SoundMgr; reading only stores them.

    float GetVolume() const { return m_fVolume; }
    void SetVolume(float fVolume) { m_fVolume = fVolume; }
    TSoundMgr* GetSoundMgr() const { return m_pSoundMgr.GetLivePtr(); }

private:

    float m_fVolume = 0.0f;
    TRawPtr<TSoundMgr> m_pSoundMgr;
};
