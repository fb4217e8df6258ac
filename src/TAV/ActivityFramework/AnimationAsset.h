#pragma once
// TAnimationAsset: one keyframe animation file (".anm") that the game's animations and mixers
// play, loaded once when its package is read and shared by all of them (none changes or frees
// it). "Timing" says how the times that game code gives are read: 0 in seconds, 1 normalised from
// -1 to 1 (0 is the middle), 2 normalised from 0 to 1; any other value reads as seconds. With
// "IsDelta" the animation is made relative to its own pose at the start (or, with Timing 1, at
// the middle) when it is loaded, so that it can be added on top of other poses.
#include "Kits/RenderWare/RtAnim.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"

class IArchiveReader;

class TAnimationAsset : public TInstance {
    TAV_DECLARE_CLASS(TAnimationAsset);
    TAV_DECLARE_FIELDS();

public:
    enum ETiming : int32_t {
        ETiming_Seconds = 0,
        ETiming_MinusOneToOne = 1,
        ETiming_ZeroToOne = 2,
    };

    ~TAnimationAsset() override;

    // NULL before loading and after a load that failed.
    RtAnimAnimation* GetAnim() const { return m_Anim; }
    // The animation time in seconds of a time given in the asset's timing; with bClamp held to
    // [0, AnimDuration].
    float MapTime(float fTime, bool bClamp) const;

    // The package reader's step: resolves Filename along the package's paths (".anm" appended
    // when the name alone is not found) and loads what it finds. A file that is not there, or
    // that holds no readable animation, was named at its package line (by the reader, or the
    // kit's refusal there): the asset stays without animation, quiet.
    void LoadFromFilename(IArchiveReader* pReader);
    // Reads the file of Filename; asserts "m_Anim != NULL" when it is no readable animation. A
    // loaded animation is let go first.
    void Load();
    // Whether a package named the asset's file: then what it lacks was named at that line.
    bool IsReadFromPackage() const { return m_bReadFromPackage; }
    void Unload();

    bool GetIsDelta() const { return m_bIsDelta; }
    void SetIsDelta(bool bIsDelta) { m_bIsDelta = bIsDelta; }
    const char* GetFilename() const { return m_sFilename.GetString(); }
    void SetFilename(const char* pFilename) { m_sFilename.Assign(pFilename); }
    int32_t GetTiming() const { return m_nTiming; }
    void SetTiming(int32_t nTiming) { m_nTiming = nTiming; }
    float GetAnimDuration() const { return m_fAnimDuration; }
    void SetAnimDuration(float fDuration) { m_fAnimDuration = fDuration; }

private:
    bool m_bIsDelta = false;
    TFixedString<256> m_sFilename;
    int32_t m_nTiming = ETiming_Seconds;
    float m_fAnimDuration = 0.0f;
    RtAnimAnimation* m_Anim = nullptr;
    bool m_bReadFromPackage = false;

    bool ReadFile();
};
