#pragma once
// TSoundListener: the ear of 3-D sound, a position with a forward and a top direction and a
// velocity, which the audio kit hears positional voices from. The game uses the manager's first
// listener and steers it with the level camera's frame. Up to four listeners are heard; each has
// the index it was given when it was built (the number of listeners then), kept when others are
// destroyed. A listener sends nothing to the kit until its orientation or velocity is set through
// its setters; loading it from a package sends nothing.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector3.h"
#include "TAV/Sound/SoundMgr.h"

#include <cstdint>

class TSoundListener : public TInstance {
    TAV_DECLARE_CLASS(TSoundListener);
    TAV_DECLARE_FIELDS();

public:
    // Takes the number of listeners as its index and counts itself.
    TSoundListener();
    // Leaves the count, with index -1, and the manager's listeners.
    ~TSoundListener() override;

    // Joins the manager's listeners.
    void Initialize(bool bPropertiesRead) override;
    // Packages and snapshots carry Orientation, Velocity and SoundMgr; reading only stores them.

    // The ear's frame: position row, at row forward, up row top. Setting it tells the kit.
    const TMatrix& GetOrientation() const { return m_Orientation; }
    void SetOrientation(const RwMatrix* pMatrix);
    const TVector3& GetVelocity() const { return m_Velocity; }
    void SetVelocity(const RwV3d* pVelocity);
    // The property system's forms of the two setters.
    void SetOrientationProperty(const RwMatrix& matrix) { SetOrientation(&matrix); }
    void SetVelocityProperty(const RwV3d& velocity) { SetVelocity(&velocity); }
    // The kit's listener slot; the setter only stores.
    int32_t GetListenerIndex() const { return m_nListenerIndex; }
    void SetListenerIndex(int32_t nIndex) { m_nListenerIndex = nIndex; }
    TSoundMgr* GetSoundMgr() const { return m_pSoundMgr.GetLivePtr(); }

    // How many listeners exist.
    static int32_t GetNumListeners() { return s_nNumListeners; }
    // Whether a listener lives that a package left without its manager, which its load named at
    // the listener's line: the manager that finds no listener of its own need not report again.
    static bool AnyReadWithoutManager() { return s_nReadWithoutManager > 0; }

private:
    // Counts the listener among those read without a manager, or takes it out.
    void CountAsReadWithoutManager(bool bCount);

    // Selects this listener in the kit and sends its position, velocity and directions, in the
    // engine's coordinates.
    void UpdateAttributes();

    static int32_t s_nNumListeners;
    static int32_t s_nReadWithoutManager;

    TMatrix m_Orientation;
    TVector3 m_Velocity = TVector3::Zero;
    int32_t m_nListenerIndex;
    TRawPtr<TSoundMgr> m_pSoundMgr;
    bool m_bCountedWithoutManager = false;
};
