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

class TSoundMgr : public TInstance {
    TAV_DECLARE_CLASS(TSoundMgr);
    // Packages carry MasterVolume, MasterPitch and SoundEnabled. Reading stores them as they
    // are: nothing is re-applied while a package loads.
    TAV_DECLARE_FIELDS();

public:
    // A manager is initialised once; a second time asserts.
    void Initialize(bool bPropertiesRead) override;

    // The kit's per-frame update, whatever the manager's state. The elapsed time is not used.
    virtual void Update(float fElapsed);

    float GetMasterVolume() const { return m_fMasterVolume; }
    float GetMasterPitch() const { return m_fMasterPitch; }
    void SetMasterVolume(float fVolume) { m_fMasterVolume = fVolume; }
    void SetMasterPitch(float fPitch) { m_fMasterPitch = fPitch; }
    // Kept in packages and snapshots; nothing in the sound system reads it.
    bool GetSoundEnabled() const { return m_bSoundEnabled; }
    bool GetInitialised() const { return m_bInitialised; }
    void SetInitialised(bool bInitialised) { m_bInitialised = bInitialised; }

    // The first registered listener: the one the game's sources are heard by. Without one it
    // asserts and answers NULL.
    TInstance* GetListener() const;

    // Called by the sound objects themselves as they are initialised and destroyed.
    void AddGroup(TInstance* pGroup) { m_Groups.Add(pGroup); }
    void RemoveGroup(TInstance* pGroup) { m_Groups.Remove(pGroup); }
    void AddSample(TInstance* pSample) { m_Samples.Add(pSample); }
    void RemoveSample(TInstance* pSample) { m_Samples.Remove(pSample); }
    void AddSourceTemplate(TInstance* pTemplate) { m_SourceTemplates.Add(pTemplate); }
    void RemoveSourceTemplate(TInstance* pTemplate) { m_SourceTemplates.Remove(pTemplate); }
    void AddSource2D(TInstance* pSource) { m_Sources2D.Add(pSource); }
    void RemoveSource2D(TInstance* pSource) { m_Sources2D.Remove(pSource); }
    void AddSource3D(TInstance* pSource) { m_Sources3D.Add(pSource); }
    void RemoveSource3D(TInstance* pSource) { m_Sources3D.Remove(pSource); }
    void AddListener(TInstance* pListener) { m_Listeners.Add(pListener); }
    void RemoveListener(TInstance* pListener) { m_Listeners.Remove(pListener); }

    std::span<TInstance* const> GetGroups() const { return m_Groups.GetEntries(); }
    std::span<TInstance* const> GetSamples() const { return m_Samples.GetEntries(); }
    std::span<TInstance* const> GetSourceTemplates() const { return m_SourceTemplates.GetEntries(); }
    std::span<TInstance* const> GetSources2D() const { return m_Sources2D.GetEntries(); }
    std::span<TInstance* const> GetSources3D() const { return m_Sources3D.GetEntries(); }
    std::span<TInstance* const> GetListeners() const { return m_Listeners.GetEntries(); }

private:
    float m_fMasterVolume = 1.0f;
    float m_fMasterPitch = 1.0f;
    bool m_bSoundEnabled = false;
    bool m_bInitialised = false;

    TSoundRegistry<TInstance> m_Sources2D;
    TSoundRegistry<TInstance> m_Sources3D;
    TSoundRegistry<TInstance> m_SourceTemplates;
    TSoundRegistry<TInstance> m_Groups;
    TSoundRegistry<TInstance> m_Samples;
    TSoundRegistry<TInstance> m_Listeners;
};
