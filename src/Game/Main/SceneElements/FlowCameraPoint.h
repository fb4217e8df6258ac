#pragma once
// TFlowCameraPoint: what the flow's look-at and up-vector actors share: a point animated along a
// path of its own, read from the curve file that "AnimationFilename" names, at a "Position" on it
// in animation frames (30 to the second). A flow spline sets the position while the marker tracks
// it; the point keeps it within the path's start and end times and moves to the path's frame
// there. The actor owns its path. Only the world positions of these points are used: they make
// the camera frame.
#include "Game/Engine/ActorSystem/Actor.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Design/NamedValue.h"

#include <memory>

class TBezier;

class TFlowCameraPoint : public TActor {
public:
    TFlowCameraPoint();
    ~TFlowCameraPoint() override;

    // The actor's initialisation, then the path is read (initialised again, the point keeps the
    // path it read) and the point stands at its time 0. A file name never set or a file that
    // cannot be read assert (the last naming the file); the point then has no path and stays
    // where it stands.
    void Initialize(bool bPropertiesRead) override;
    // Keeps the position within the path's times and moves to the path's frame there; then the
    // actor's step.
    void UpdateSelf(float fFrameTime) override;

    const char* GetAnimationFilename() const { return m_sAnimationFilename; }
    void SetAnimationFilename(const char* pAnimationFilename) { m_sAnimationFilename.Assign(pAnimationFilename); }
    float GetPosition() const { return m_fPosition; }
    void SetPosition(float fPosition) { m_fPosition = fPosition; }
    // NULL until the path is read.
    TBezier* GetBezier() const { return m_pBezier.get(); }

protected:
    // The stored fields, in the order of the actors' field lists.
    template <class TArchive>
    void ExchangePath(TArchive* pArchive)
    {
        ExchangeNamedValue(pArchive, "AnimationFilename", AsFilePath(m_sAnimationFilename, EDataFileKind::CURVE));
        ExchangeNamedValue(pArchive, "Position", m_fPosition);
    }

private:
    void Load(bool bPropertiesRead);

    TFixedString<256> m_sAnimationFilename{"notset"};
    float m_fPosition = 0.0f;
    std::unique_ptr<TBezier> m_pBezier;
};
