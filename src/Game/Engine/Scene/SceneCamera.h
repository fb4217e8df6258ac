#pragma once
// TSceneCamera: a camera in the scene, one kit camera on the node's frame. It draws into its
// view port, a rectangle of its scene view given in fractions of the display, with its own field
// of view, clip planes and projection. The defaults make a letterbox: the full width of the
// display and the middle three quarters of its height (0, 60, 720, 360 on the 720 x 480
// display), seen as a 16:9 picture.
//
// Until it is initialised a camera is only its stored values; initialisation binds it to its
// frame, its view, its root's world and the debug menu, and from then on only "FOV" changes its
// projection. A camera draws nothing by itself: its users draw between BeginUpdate and EndUpdate.
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneView.h"
#include "Kits/RenderWare/RwCamera.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector2.h"
#include "TAV/Core/Vector3.h"


class TSceneCamera : public TSceneNode {
    TAV_DECLARE_CLASS(TSceneCamera);
    TAV_DECLARE_FIELDS();

public:
    // Asserts "m_pCamera != NULL" when the kit gives no camera.
    TSceneCamera();
    ~TSceneCamera() override;

    // Asserts "false" unless the screen is 4:3; the scene view and the root must be set.
    void Initialize(bool bPropertiesRead) override;

    ESceneElementType GetType() const override { return ESceneElementType_Camera; }
    bool IsOfKind(ESceneElementType eType) const override;


    // True when the kit lets the camera draw; false, without a word, for a camera that has no
    // raster to draw into (no scene view). EndUpdate ends only an update that began.
    bool BeginUpdate();
    void EndUpdate();
    // False until the scene view has given the camera its raster.
    bool HasRaster() const;
    RwCamera* GetRwCamera() const { return m_pCamera; }

    // The full horizontal opening angle, in radians. A new angle applies at once to an
    // initialised camera.
    float GetFOV() const { return m_fFOV; }
    void SetFOV(float fAngle);

    // These store only: they take effect at initialisation.
    TSceneView* GetSceneView() const { return m_pSceneView.GetLivePtr(); }
    void SetSceneView(TSceneView* pView) { m_pSceneView.Assign(pView); }
    float GetViewPortSizeX() const { return m_fViewPortSizeX; }
    void SetViewPortSizeX(float fSize) { m_fViewPortSizeX = fSize; }
    float GetViewPortSizeY() const { return m_fViewPortSizeY; }
    void SetViewPortSizeY(float fSize) { m_fViewPortSizeY = fSize; }
    float GetViewPortOffsetX() const { return m_fViewPortOffsetX; }
    void SetViewPortOffsetX(float fOffset) { m_fViewPortOffsetX = fOffset; }
    float GetViewPortOffsetY() const { return m_fViewPortOffsetY; }
    void SetViewPortOffsetY(float fOffset) { m_fViewPortOffsetY = fOffset; }
    float GetNearClippingPlane() const { return m_fNearClippingPlane; }
    void SetNearClippingPlane(float fDistance) { m_fNearClippingPlane = fDistance; }
    float GetFarClippingPlane() const { return m_fFarClippingPlane; }
    void SetFarClippingPlane(float fDistance) { m_fFarClippingPlane = fDistance; }
    bool GetHasPerspective() const { return m_bHasPerspective; }
    void SetHasPerspective(bool bPerspective) { m_bHasPerspective = bPerspective; }

    // The view window last given to the kit.
    const RwV2d& GetViewWindow() const { return m_ViewWindow; }

    // The perspective projection of an initialised camera, through its view port and its view
    // window, as the picture shows it. Display points are fractions of the display: x from its
    // left, y from its top edge. Where a world point shows; false, with vDisplay left alone, when
    // the point does not lie in front of the camera.
    bool GetDisplayPoint(const RwV3d& vWorld, TVector2& vDisplay);
    // The world point fDistance from the camera along the ray through the display point.
    TVector3 GetRayPoint(const TVector2& vDisplay, float fDistance);

private:
    // The view window from the field of view and the view port's shape on the screen.
    void UpdateViewWindow();

    TRawPtr<TSceneView> m_pSceneView;
    float m_fViewPortSizeX = 1.0f;
    float m_fViewPortSizeY = 0.75f;
    float m_fViewPortOffsetX = 0.0f;
    float m_fViewPortOffsetY = 0.125f;
    float m_fFOV = 0.7853982f; // 45 degrees
    float m_fNearClippingPlane = 0.01f;
    float m_fFarClippingPlane = 100.0f;
    bool m_bHasPerspective = true;
    RwCamera* m_pCamera;
    RwV2d m_ViewWindow{0.0f, 0.0f};
    bool m_bBound = false;
    bool m_bUpdating = false;
    // Initialised with a scene view: a camera without a raster then lacks what the view failed
    // to give.
    bool m_bHadView = false;
};
