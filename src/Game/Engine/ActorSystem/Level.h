#pragma once
// TLevel: the running level. Its actors are its children; besides them it keeps its own clock,
// the fog, fade and mip-map settings it hands to the graphics, the camera and scene root it is
// drawn through, and its parts: the static geometry read from the level file, whose clumps stand
// in the scene root's world and whose polygons answer the level's segment casts.
//
// A level file is a kit stream: a texture dictionary chunk, then the level chunk (LEVEL_CHUNK_ID)
// with a u32 part count and that many level-part records.
//
// Each frame, inside the camera's update, the level draws its parts and the scene's bodies in
// passes: depth, then one pass per visible point light, then base, then plain. Parts, whose assets
// use the shaders, take part in the shader passes only; a body takes part in the shader passes or
// in the plain pass, as its asset says. What lies outside the camera's view is left out of every
// pass, and a light's pass draws only what its sphere reaches, over the pixels it can light.
#include "Game/Engine/ActorSystem/ActivityContainer.h"
#include "Game/Engine/General/Clock.h"
#include "Game/Engine/Scene/OctreePart.h"
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Shader/ShaderLightScissor.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Game/SolidSupport/LevelCollisionInfo.h"
#include "TAV/Core/Color.h"
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"

#include <cstdint>
#include <vector>

constexpr uint32_t LEVEL_CHUNK_ID = 0xACDE02;

// An atomic a frame of the level draws, whether it takes part in the shader passes (else in the
// plain pass), and the sphere of the level part it belongs to (NULL for a body's).
struct TVisibleAtomic {
    RpAtomic* pAtomic;
    bool bShaded;
    const TBoundingSphere* pPartSphere;
};

class TLevel : public TActivityContainer {
    TAV_DECLARE_CLASS(TLevel);
    // The container's, then "LevelClock", "FogEnabled", "FogStart", "FogEnd", "FogDensity",
    // "FogNearColor", "FogFarColor", "FadeColor", "FadeFactor", "MipMapLodBias", "SceneCamera" and
    // "SceneRoot". Values read are only stored; they take effect at initialisation.
    TAV_DECLARE_FIELDS();

public:
    // Takes the parts' clumps out of the world they stand in before the parts die.
    ~TLevel() override;

    // Attaches the level to its parent activity, then applies its settings.
    void Initialize(bool bPropertiesRead) override;
    // Ticks the level clock from the platform counter (not from the frame time) and fires its due
    // timers, then updates the container.
    void Update(float fFrameTime) override;
    // Inside the scene camera's update: the world passes, then the children's render. Draws
    // nothing without a camera that can draw.
    void Render() override;
    // Nothing here; the game level starts its game plane.
    virtual void Start();

    // Reads the level file (a data-drive path) into the parts and adds their clumps to the scene
    // root's world, making the file's dictionary the root's and the kit's current one. A file
    // without a dictionary loads too. Failures assert ("pStm != NULL", "bRet") or are refused with
    // the kit's reason; the level then has no parts and the answer is false.
    bool Load(const char* pPath);
    void RemovePartsFromWorld();
    // Makes sure there is a level clock and hands the fog settings and the mip-map bias on.
    void ApplySettings();
    void ResetLevelClock();
    void RenderAll();
    void RenderWorld();
    // The atomics of the parts, then of the visible bodies, in the passes' order, whose bounding
    // spheres meet the camera's view; a skinned atomic, whose vertices follow its bones beyond its
    // geometry's sphere, is always among them. Appends to the list.
    void CollectVisibleAtomics(const RwCamera* pCamera, std::vector<TVisibleAtomic>& atomics) const;
    // Draws the atomics that take part in the pass; with a light sphere only those it meets.
    static void RenderPass(RpShaderRenderingMode ePass, const std::vector<TVisibleAtomic>& atomics,
                           const TBoundingSphere* pLightSphere);

    // Casts the segment from the record's start to its end against the parts' polygons, each
    // polygon a fan of triangles. On a hit writes the nearest hit's fraction and point, over all
    // the parts, and answers true; otherwise writes a fraction above 1 and answers false. A segment
    // whose box is not valid (its coordinates not numbers) asserts "aabb.IsOK()" and misses.
    static bool IntersectSegment(const std::vector<TOctreePart>& parts, TLevelCollisionInfo& info);

    const std::vector<TOctreePart>& GetParts() const { return m_Parts; }
    TClock* GetLevelClock() const { return m_pLevelClock.GetLivePtr(); }
    // The fog setters hand the value to the shader pipeline at once (package reads only store it:
    // it reaches the pipeline at initialisation); FogEnabled takes effect at the next render.
    bool GetFogEnabled() const { return m_bFogEnabled; }
    void SetFogEnabled(bool bEnabled) { m_bFogEnabled = bEnabled; }
    float GetFogStart() const { return m_fFogStart; }
    void SetFogStart(float fStart);
    float GetFogEnd() const { return m_fFogEnd; }
    void SetFogEnd(float fEnd);
    float GetFogDensity() const { return m_fFogDensity; }
    void SetFogDensity(float fDensity);
    const TColor& GetFogNearColor() const { return m_FogNearColor; }
    void SetFogNearColor(const RwRGBAReal& color);
    const TColor& GetFogFarColor() const { return m_FogFarColor; }
    void SetFogFarColor(const RwRGBAReal& color);
    // The fade reaches the pipeline at the next render.
    const TColor& GetFadeColor() const { return m_FadeColor; }
    void SetFadeColor(const RwRGBAReal& color) { m_FadeColor.AsRwRGBAReal() = color; }
    float GetFadeFactor() const { return m_fFadeFactor; }
    void SetFadeFactor(float fFactor) { m_fFadeFactor = fFactor; }
    float GetMipMapLodBias() const { return m_fMipMapLodBias; }
    // Sets the mip-map bias of texture stages 0 to 3 at once, when the graphics device is open.
    void SetMipMapLodBias(float fBias);
    TSceneCamera* GetSceneCamera() const { return m_pSceneCamera.GetLivePtr(); }
    void SetSceneCamera(TSceneCamera* pCamera) { m_pSceneCamera.Assign(pCamera); }
    // NULL when unset or gone.
    TSceneRoot* GetSceneRoot() const { return m_pSceneRoot.GetLivePtr(); }
    void SetSceneRoot(TSceneRoot* pRoot) { m_pSceneRoot.Assign(pRoot); }

private:
    // Reads the level chunk the stream stands at into the parts; false, with the parts cleared.
    bool ReadParts(RwStream* pStream, TSceneRoot* pRoot);

    TOwnedPtr<TClock> m_pLevelClock;
    bool m_bFogEnabled = false;
    float m_fFogStart = 0.01f;
    float m_fFogEnd = 100.0f;
    float m_fFogDensity = 0.05f;
    TColor m_FogNearColor{1.0f, 1.0f, 1.0f, 1.0f};
    TColor m_FogFarColor{1.0f, 1.0f, 1.0f, 1.0f};
    TColor m_FadeColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fFadeFactor = 0.0f;
    float m_fMipMapLodBias = 0.0f;
    TRawPtr<TSceneCamera> m_pSceneCamera;
    TRawPtr<TSceneRoot> m_pSceneRoot;
    std::vector<TOctreePart> m_Parts;
    // The frame's atomics; kept to spare an allocation per frame.
    std::vector<TVisibleAtomic> m_VisibleAtomics;
    // Bounds each light's pass, light after light, frame after frame, in the same memory.
    TShaderLightScissor m_LightScissor;
};

// The fraction along a to b at which the segment meets the triangle p0 p1 p2 (edges and both ends
// included), or -1 when it does not; a fraction outside 0..1 is answered without testing the
// triangle's edges. A segment parallel to the triangle's plane, or a degenerate triangle, misses.
float IntersectSegmentTriangle(const RwV3d& p0, const RwV3d& p1, const RwV3d& p2, const RwV3d& a, const RwV3d& b);
