#pragma once
// TCannonTurn: how a cannon's barrel follows the game plane, shared by the world cannons' and the
// mid-boss cannons' turn animations, which differ only in the joints they name. Each frame it
// measures where the current level's game plane lies seen from the cannon's root joint, as a
// heading about the cannon's up axis (from its at axis towards its right axis; a whole turn, 360,
// for a plane straight ahead) and a pitch (positive while the cannon stands above the plane),
// both in degrees, and then turns the rotation joint by the heading about its up axis and by
// minus the pitch about its right axis. The angles follow the plane exactly: no limit, no
// smoothing.
//
// The joints are bound at the first Apply, to the clump's hierarchy that the mixer hands over;
// the root joint's world matrix of that moment is the rest frame in which every later angle is
// measured, even after the cannon moved. Until then both angles stay 0. Apply turns the joint
// from the pose that the mixer composed in the same frame, so turns never add up over frames.
#include "Kits/RenderWare/RpHAnim.h"
#include "Kits/RenderWare/RwMatrix.h"

#include <cstdint>
#include <string>

class IErrorReporter;
class TInstance;
class TSceneBody;

// The name ids of a cannon model's joint assets.
struct TCannonJointIds {
    // The joint that takes heading and pitch.
    uint32_t nRotation;
    // The barrel's end, where the bullets leave.
    uint32_t nBulletSpawner;
    // The joint whose world matrix is the cannon's rest frame.
    uint32_t nRoot;
};

class TCannonTurn {
public:
    // The kind's joint assets: "<kind>_HELP_Rotation.JointAsset",
    // "<kind>_HELPATT_BulletSpawner.JointAsset" and "<kind>_HELP_Root.JointAsset".
    explicit TCannonTurn(const std::string& sKind);

    // Reports on the cannon each of the kind's joint assets that the loaded packages lack, and at
    // the line of its tag each whose tag number names no joint of the model of the cannon's body:
    // without them it would never turn. A cannon is checked as it loads, after the joint assets'
    // package.
    static void CheckJointAssets(const std::string& sKind, IErrorReporter* pReporter, TInstance* pCannon,
                                 const TSceneBody* pBody);

    // Measures heading and pitch towards the game plane; nothing until the joints are bound or
    // while there is no game plane.
    void Update();
    // Binds the joints on the first call, then turns the rotation joint by the last angles.
    void Apply(RpHAnimHierarchy* pHierarchy);

    float GetHeading() const { return m_fHeading; }
    float GetPitch() const { return m_fPitch; }
    bool IsBound() const { return m_pCannonJointFrameAim != nullptr; }
    const RwMatrix& GetRestMatrix() const { return m_RestMatrix; }

private:
    // Finds the four joints in the hierarchy. One that is missing is reported and leaves the
    // cannon unbound for good: it then never turns, and is not reported again every frame.
    void Bind(RpHAnimHierarchy* pHierarchy);

    TCannonJointIds m_Joints;
    bool m_bBindingTried = false;
    float m_fPitch = 0.0f;
    float m_fHeading = 0.0f;
    RwFrame* m_pCannonJointFrameHeading = nullptr;
    RwFrame* m_pCannonJointFramePitch = nullptr;
    RwFrame* m_pCannonJointFrameAim = nullptr;
    RwFrame* m_pCannonJointFrameRoot = nullptr;
    RwMatrix m_RestMatrix{};
};
