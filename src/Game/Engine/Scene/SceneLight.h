#pragma once
// TSceneLight: a light in the scene, one kit light on the element's frame, so that it follows the
// element. Its root takes it in when it is initialised: a light that influences the world joins
// the root's world lights, by which the level lights its geometry and its shader-drawn models
// pass by pass; a light that influences actors joins the root's kit world, where the kit lights
// the atomics. By default a light does both.
//
// Until it is initialised a light is only its stored values: its getters answer them and its
// setters only store. From then on the setters reach the kit light, and changing an influence
// registers the light again under the new flags (turning "InfluencesWorld" on appends it at the
// end of the world lights). The light leaves the root it registered with, as it dies or registers
// again, even when a saved light read back over it has named another root or other flags since:
// no root keeps a light that died.
#include "Game/Engine/Scene/SceneElement.h"
#include "Kits/RenderWare/RpLight.h"
#include "TAV/Core/RawPtr.h"

#include <cstdint>

// The kit's light types, by which "LightType" names them.
enum ELIGHTTYPE : int32_t {
    LIGHTTYPE_Na = 0,
    LIGHTTYPE_Directional = 1,
    LIGHTTYPE_Ambient = 2,
    LIGHTTYPE_Point = 0x80,
    LIGHTTYPE_Spot = 0x81,
    LIGHTTYPE_SpotSoft = 0x82,
};

class TSceneLight : public TSceneElement {
    TAV_DECLARE_CLASS(TSceneLight);
    TAV_DECLARE_FIELDS();

public:
    ~TSceneLight() override;

    // Makes the kit light of the stored type (asserts "m_pRWLight != NULL" for a type the kit
    // has no light for), gives it the stored values and the frame, and registers with the root.
    void Initialize(bool bPropertiesRead) override;

    ESceneElementType GetType() const override { return ESceneElementType_Light; }
    bool IsOfKind(ESceneElementType eType) const override { return eType == ESceneElementType_Light; }

    // NULL before initialisation.
    RpLight* GetRwLight() const { return m_pRWLight; }
    RpLight* GetRpLight() const { return m_pRWLight; }

    ELIGHTTYPE GetLightType() const { return m_eLightType; }
    // Takes effect at initialisation.
    void SetLightType(ELIGHTTYPE eType) { m_eLightType = eType; }
    float GetLightRadius() const;
    void SetLightRadius(float fRadius);
    float GetLightConeAngle() const;
    void SetLightConeAngle(float fAngle);
    RwRGBAReal GetLightColor() const;
    void SetLightColor(const RwRGBAReal& color);
    bool GetInfluencesWorld() const { return m_bInfluencesWorld; }
    void SetInfluencesWorld(bool bInfluences);
    bool GetInfluencesActors() const { return m_bInfluencesActors; }
    void SetInfluencesActors(bool bInfluences);
    // A colour the level hands to the shaders with each lit pass; the kit light never sees it.
    const RwRGBAReal& GetLightSpecColor() const { return m_LightSpecColor; }
    void SetLightSpecColor(const RwRGBAReal& color) { m_LightSpecColor = color; }

    // The kit light's flags, kept aside and put back.
    void SaveFlags();
    void RestoreFlags();
    void SetFlags(uint32_t nFlags);

private:
    // Leaves the root it registered with, lets the change happen, joins its root under the new
    // flags.
    template <class FChange>
    void Reregister(FChange&& fnChange);
    void Register();
    void Unregister();

    ELIGHTTYPE m_eLightType = LIGHTTYPE_Ambient;
    float m_fLightRadius = 1.0f;
    float m_fLightConeAngle = 1.5707964f; // pi/2
    RwRGBAReal m_LightColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bInfluencesWorld = true;
    bool m_bInfluencesActors = true;
    RwRGBAReal m_LightSpecColor{1.0f, 1.0f, 1.0f, 1.0f};
    RpLight* m_pRWLight = nullptr;
    uint32_t m_nSavedFlags = 0;
    // The root that holds the light while it is registered, NULL when none does.
    TRawPtr<TSceneRoot> m_pRegisteredRoot;
};
