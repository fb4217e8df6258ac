#pragma once
// TPickupCategory: one kind of pickup, the thing a destroyed enemy may leave behind: its model,
// collision radius and sound, how strongly it is drawn onto the game plane and towards the
// plane's centre, how much it wobbles, the colour of the cloud it trails, how long it lives and
// when it has grown in and starts to shrink out. Each spawn makes a TPickupActor with its body
// under the game plane, its collision sphere and its particle cloud. The pickup sound is the
// data's name for the sound of collecting; the fighter plays its own, so a pickup makes no voice.
//
// What collecting a pickup does is the fighter's business and goes by the category's name:
// "CAT_OrganicMutatorPickup" and "CAT_MechanicMutatorPickup" raise the fighter's mutation,
// "CAT_LifePickup" gives a life. The category also carries the HUD texture of its kind, loaded
// once when it is initialised.
#include "Game/Engine/General/Category.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Kits/RenderWare/RwColor.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Sound/SoundSourceTemplate.h"

class TParticleSystem;
class TPickupActor;
class TSceneBodyOnPlane;
class TSceneRoot;
struct RwTexture;

class TPickupCategory : public TCategory {
    TAV_DECLARE_CLASS(TPickupCategory);
    // The category's part, then every property but "InverseGamePlaneActivationDistance", in the
    // order they are declared.
    TAV_DECLARE_FIELDS();

public:
    // Destroys the HUD texture.
    ~TPickupCategory() override;

    // Joins the application's categories, derives the inverse distance and loads the HUD texture.
    // When it cannot, a category made in code asserts "m_pHUDTexture != NULL" ("HUD texture not
    // found"); one read from a package stays without, quiet, as its file was named at the
    // package line (missing, or refused by the kit).
    void Initialize(bool bPropertiesRead) override;
    // The inverse of the activation distance.
    void OnPropertiesChanged() override;
    // Reports a missing model, sound or HUD texture name, and times that do not follow each other.
    void Check(IErrorReporter* pReporter) override;

    // A new TPickupSpawnArgs on the heap; the caller deletes it after the spawn.
    TSpawnArgs* CreateSpawnArgs() override;
    // Creates the parts still missing: body, sphere, particle system, pickup.
    void PrepareInstance(TSpawnArgs& args) override;
    // Wires the parts and builds the cloud.
    void SetUpInstance(TSpawnArgs& args) override;
    // Initialises the sphere, the body, the particle system and the pickup.
    void InitializeInstance(TSpawnArgs& args) override;

    // The loaded HUD texture; NULL before initialisation or when it could not be read.
    RwTexture* GetHUDTexture() const { return m_pHUDTexture; }

    float GetCollisionRadius() const { return m_fCollisionRadius; }
    void SetCollisionRadius(float fRadius) { m_fCollisionRadius = fRadius; }
    TClumpAsset* GetClumpAsset() const { return m_pClumpAsset.GetLivePtr(); }
    void SetClumpAsset(TClumpAsset* pAsset) { m_pClumpAsset.Assign(pAsset); }
    TSoundSourceTemplate* GetPickupSound() const { return m_pPickupSound.GetLivePtr(); }
    void SetPickupSound(TSoundSourceTemplate* pTemplate) { m_pPickupSound.Assign(pTemplate); }
    float GetGamePlaneActivationDistance() const { return m_fGamePlaneActivationDistance; }
    void SetGamePlaneActivationDistance(float fDistance) { m_fGamePlaneActivationDistance = fDistance; }
    float GetGamePlaneAttraction() const { return m_fGamePlaneAttraction; }
    void SetGamePlaneAttraction(float fRate) { m_fGamePlaneAttraction = fRate; }
    float GetCenterAttraction() const { return m_fCenterAttraction; }
    void SetCenterAttraction(float fRate) { m_fCenterAttraction = fRate; }
    float GetPositionWobbleRadius() const { return m_fPositionWobbleRadius; }
    void SetPositionWobbleRadius(float fRadius) { m_fPositionWobbleRadius = fRadius; }
    float GetOrientationWobbleRadius() const { return m_fOrientationWobbleRadius; }
    void SetOrientationWobbleRadius(float fRadians) { m_fOrientationWobbleRadius = fRadians; }
    const RwRGBAReal& GetCloudColor() const { return m_CloudColor; }
    void SetCloudColor(const RwRGBAReal& color) { m_CloudColor = color; }
    float GetLifeTime() const { return m_fLifeTime; }
    void SetLifeTime(float fSeconds) { m_fLifeTime = fSeconds; }
    float GetFadeInEndTime() const { return m_fFadeInEndTime; }
    void SetFadeInEndTime(float fSeconds) { m_fFadeInEndTime = fSeconds; }
    float GetFadeOutBeginTime() const { return m_fFadeOutBeginTime; }
    void SetFadeOutBeginTime(float fSeconds) { m_fFadeOutBeginTime = fSeconds; }
    // Never NULL; empty when unset.
    const char* GetHUDTextureFilename() const { return m_sHUDTextureFilename.GetString(); }
    float GetInverseGamePlaneActivationDistance() const { return m_fInverseGamePlaneActivationDistance; }

private:
    // The pickup's cloud: a system node under the body, an emitter node under it, a pool and a
    // looping emitter in the body's space, tinted with the cloud colour.
    void BuildCloud(TParticleSystem* pSystem, TPickupActor* pPickup, TSceneRoot* pRoot, TSceneBodyOnPlane* pBody);

    float m_fCollisionRadius = 0.01f;
    TRawPtr<TClumpAsset> m_pClumpAsset;
    TRawPtr<TSoundSourceTemplate> m_pPickupSound;
    float m_fGamePlaneActivationDistance = 0.1f;
    float m_fGamePlaneAttraction = 0.3f;
    float m_fCenterAttraction = 0.2f;
    float m_fPositionWobbleRadius = 0.002f;
    float m_fOrientationWobbleRadius = 0.17453292f; // 10 degrees
    RwRGBAReal m_CloudColor = {0.2f, 0.68f, 0.8f, 0.3f};
    float m_fLifeTime = 5.0f;
    float m_fFadeInEndTime = 1.0f;
    float m_fFadeOutBeginTime = 4.0f;
    TFixedString<256> m_sHUDTextureFilename;
    float m_fInverseGamePlaneActivationDistance = 0.0f;
    RwTexture* m_pHUDTexture = nullptr;
};
