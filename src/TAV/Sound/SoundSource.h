#pragma once
// TSoundSource: one voice of the game, through which a shot, a hit, an explosion, a pickup or the
// level's music is started, moved and asked whether it still plays. It plays its template's
// sample on a channel of the audio kit, scaled by its own volume and pitch and, for a positional
// sample, at its own position as heard by its listener. It reaches the sound manager through its
// template. Only the last Play's channel is held: an earlier voice plays on untouched, and once
// the held voice ends or loses its channel the kit ignores the handle.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector3.h"
#include "TAV/Sound/SoundListener.h"
#include "TAV/Sound/SoundMgr.h"
#include "TAV/Sound/SoundSourceTemplate.h"

#include <cstdint>

class TSoundSource : public TInstance {
    TAV_DECLARE_CLASS(TSoundSource);
    TAV_DECLARE_FIELDS();

public:
    // Leaves the manager's sources. The voice plays on.
    ~TSoundSource() override;

    // Joins the manager's 3-D sources when the template's sample is positional, else its 2-D
    // sources. Without a template, or with one that lacks its manager or sample (each named at
    // load), the source joins neither and stands idle: Play starts nothing (and asserts when the
    // template has no sample).
    void Initialize(bool bPropertiesRead) override;
    // Packages and snapshots carry Volume, Pitch, Panning2D, Position, Velocity, SoundMgr,
    // SSTemplate and Listener; reading only stores them and sends nothing to the kit.

    // Set by whoever makes the source, before it is initialised.
    void SetSSTemplate(TSoundSourceTemplate* pTemplate) { m_pSSTemplate.Assign(pTemplate); }
    void SetListener(TSoundListener* pListener) { m_pListener.Assign(pListener); }
    TSoundSourceTemplate* GetSSTemplate() const { return m_pSSTemplate.GetLivePtr(); }
    TSoundListener* GetListener() const { return m_pListener.GetLivePtr(); }
    // The template's manager, which every operation uses.
    TSoundMgr* GetSoundMgr() const;

    // Starts the template's sample on a free channel with the source's volume, pitch and position
    // in place. Without a channel (kit stopped, sound not loaded, none free) nothing plays.
    void Play();
    // Stops the held voice.
    void Stop();
    bool IsPlaying() const;

    // Each setter stores the value and, while a channel is held, sends it to the kit at once.
    float GetVolume() const { return m_fVolume; }
    void SetVolume(float fVolume);
    float GetPitch() const { return m_fPitch; }
    void SetPitch(float fPitch);
    // From -1 (left) through 0 (centre) to 1 (right); reaches only plain stereo voices.
    float GetPanning2D() const { return m_fPanning2D; }
    void SetPanning2D(float fPanning);
    const TVector3& GetPosition() const { return m_Position; }
    void SetPosition(const RwV3d* pPosition);
    const TVector3& GetVelocity() const { return m_Velocity; }
    void SetVelocity(const RwV3d* pVelocity);
    // The property system's forms of the two setters.
    void SetPositionProperty(const RwV3d& position) { SetPosition(&position); }
    void SetVelocityProperty(const RwV3d& velocity) { SetVelocity(&velocity); }

    // The channel of the last Play, -1 when none; the channel's frequency when it started.
    int32_t GetChannelHandle() const { return m_nChannelHandle; }
    int32_t GetOrigFrequency() const { return m_nOrigFrequency; }

    // Send the stored volume and pitch again: after Play, and when a master factor changes.
    void ApplyVolume() { SetVolume(m_fVolume); }
    void ApplyPitch() { SetPitch(m_fPitch); }

    // The kit's pan, 0..255 with 128 the centre, of a Panning2D value.
    static int KitPan(float fPanning);

private:

    bool HoldsChannel() const { return m_nChannelHandle != -1; }
    TSoundSample* TemplateSample() const;
    // Selects the listener in the kit and sends the channel's position or velocity.
    void SendAttributes(const RwV3d* pPosition, const RwV3d* pVelocity);

    float m_fVolume = 1.0f;
    float m_fPitch = 1.0f;
    float m_fPanning2D = 0.0f;
    TVector3 m_Position = TVector3::Zero;
    TVector3 m_Velocity = TVector3::Zero;
    TRawPtr<TSoundMgr> m_pSoundMgr; // kept for packages and snapshots only
    TRawPtr<TSoundSourceTemplate> m_pSSTemplate;
    TRawPtr<TSoundListener> m_pListener;
    int32_t m_nChannelHandle = -1;
    int32_t m_nOrigFrequency = -1;
};
