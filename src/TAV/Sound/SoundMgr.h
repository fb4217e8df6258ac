#pragma once
// TSoundMgr: the root of the sound system. It holds the two master factors that scale every voice
// and the registries of every sound object of the running program: groups, samples, source
// templates, 2-D and 3-D sources, and listeners. There is no global manager: each sound object
// names its own. The console manager (TSoundMgrXBox) owns the audio kit's lifetime; this base
// gives the kit its per-frame update.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Sound/SoundRegistry.h"

#include <span>

class TSoundGroup;
class TSoundListener;
class TSoundSample;
class TSoundSource;
class TSoundSourceTemplate;

class TSoundMgr : public TInstance {
    TAV_DECLARE_CLASS(TSoundMgr);
    // Packages carry MasterVolume, MasterPitch and SoundEnabled. Reading stores them as they
    // are: nothing is re-applied while a package loads.
    TAV_DECLARE_FIELDS();

public:
    // Sets Initialised; a manager initialised again (read back over itself) stays as it is.
    void Initialize(bool bPropertiesRead) override;

    // The kit's per-frame update, whatever the manager's state. The elapsed time is not used.
    virtual void Update(float fElapsed);

    float GetMasterVolume() const { return m_fMasterVolume; }
    float GetMasterPitch() const { return m_fMasterPitch; }
    // Each stores the factor and re-applies it to every source, the 2-D sources first, each list
    // in registration order; sources without a voice only pick it up at their next Play.
    void SetMasterVolume(float fVolume);
    void SetMasterPitch(float fPitch);
    // Kept in packages and snapshots; nothing in the sound system reads it.
    bool GetSoundEnabled() const { return m_bSoundEnabled; }
    bool GetInitialised() const { return m_bInitialised; }
    void SetInitialised(bool bInitialised) { m_bInitialised = bInitialised; }

    // The first registered listener: the one the game's sources are heard by. Without one it
    // answers NULL, and asserts unless a listener's package line already named the gap.
    TSoundListener* GetListener() const;

    // Called by the sound objects themselves as they are initialised and destroyed.
    void AddGroup(TSoundGroup* pGroup) { m_Groups.Add(pGroup); }
    void RemoveGroup(TSoundGroup* pGroup) { m_Groups.Remove(pGroup); }
    void AddSample(TSoundSample* pSample) { m_Samples.Add(pSample); }
    void RemoveSample(TSoundSample* pSample) { m_Samples.Remove(pSample); }
    void AddSourceTemplate(TSoundSourceTemplate* pTemplate) { m_SourceTemplates.Add(pTemplate); }
    void RemoveSourceTemplate(TSoundSourceTemplate* pTemplate) { m_SourceTemplates.Remove(pTemplate); }
    void AddSource2D(TSoundSource* pSource) { m_Sources2D.Add(pSource); }
    void RemoveSource2D(TSoundSource* pSource) { m_Sources2D.Remove(pSource); }
    void AddSource3D(TSoundSource* pSource) { m_Sources3D.Add(pSource); }
    void RemoveSource3D(TSoundSource* pSource) { m_Sources3D.Remove(pSource); }
    void AddListener(TSoundListener* pListener) { m_Listeners.Add(pListener); }
    void RemoveListener(TSoundListener* pListener) { m_Listeners.Remove(pListener); }

    std::span<TSoundGroup* const> GetGroups() const { return m_Groups.GetEntries(); }
    std::span<TSoundSample* const> GetSamples() const { return m_Samples.GetEntries(); }
    std::span<TSoundSourceTemplate* const> GetSourceTemplates() const { return m_SourceTemplates.GetEntries(); }
    std::span<TSoundSource* const> GetSources2D() const { return m_Sources2D.GetEntries(); }
    std::span<TSoundSource* const> GetSources3D() const { return m_Sources3D.GetEntries(); }
    std::span<TSoundListener* const> GetListeners() const { return m_Listeners.GetEntries(); }

private:
    float m_fMasterVolume = 1.0f;
    float m_fMasterPitch = 1.0f;
    bool m_bSoundEnabled = false;
    bool m_bInitialised = false;

    TSoundRegistry<TSoundSource> m_Sources2D;
    TSoundRegistry<TSoundSource> m_Sources3D;
    TSoundRegistry<TSoundSourceTemplate> m_SourceTemplates;
    TSoundRegistry<TSoundGroup> m_Groups;
    TSoundRegistry<TSoundSample> m_Samples;
    TSoundRegistry<TSoundListener> m_Listeners;
};
