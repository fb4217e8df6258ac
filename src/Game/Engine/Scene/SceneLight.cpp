/*
 * Runs a kit light from stored values and keeps it entered with a scene root. Initialize builds
 * the kit light on the element's frame and registers it; from then on the radius, cone angle and
 * colour setters write both the stored value and the kit light, while a changed influence goes
 * through Reregister. Register and Unregister pair up around m_pRegisteredRoot, which remembers
 * the root that took the light, as the named root may change in between.
 */
#include "Game/Engine/Scene/SceneLight.h"

#include "Game/Engine/Scene/SceneRoot.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TSceneLight, TSceneElement, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TSceneLight, TSceneElement);

namespace {

const TEnumEntry s_aLightTypeEntries[] = {
    {"LIGHTTYPE_Na", LIGHTTYPE_Na},
    {"LIGHTTYPE_Directional", LIGHTTYPE_Directional},
    {"LIGHTTYPE_Ambient", LIGHTTYPE_Ambient},
    {"LIGHTTYPE_Point", LIGHTTYPE_Point},
    {"LIGHTTYPE_Spot", LIGHTTYPE_Spot},
    {"LIGHTTYPE_SpotSoft", LIGHTTYPE_SpotSoft},
    {nullptr, 0},
};
// The count leaves out the closing null entry, so it must change with the list above.
const TEnumTable s_LightTypeTable = {"ELIGHTTYPE", 6, s_aLightTypeEntries};

} // namespace

TAV_PROPERTIES(TSceneLight) {
    TAV_ENUM_PROPERTY("LightType", s_LightTypeTable, GetLightType);
    TAV_PROPERTY(LENGTH, "LightRadius", GetLightRadius, SetLightRadius);
    TAV_PROPERTY(ANGLE, "LightConeAngle", GetLightConeAngle, SetLightConeAngle);
    TAV_PROPERTY(COLOR, "LightColor", GetLightColor, SetLightColor);
    TAV_PROPERTY(BOOLEAN, "InfluencesWorld", GetInfluencesWorld, SetInfluencesWorld);
    TAV_PROPERTY(BOOLEAN, "InfluencesActors", GetInfluencesActors, SetInfluencesActors);
    TAV_PROPERTY(COLOR, "LightSpecColor", GetLightSpecColor, SetLightSpecColor);
    // A light lights its root's world: without one it lights nothing.
    TAV_REQUIRED_PROPERTY(POINTER, "Root", GetRoot);
}

template <class TArchive>
void TSceneLight::ExchangeProperties(TArchive* pArchive)
{
    // Exchanges the stored fields, not the kit light. The setters write these fields too, so a
    // value set on an initialised light is the one saved.
    ExchangeNamedValue(pArchive, "LightType", AsEnum(m_eLightType, s_LightTypeTable));
    ExchangeNamedValue(pArchive, "LightRadius", AsLength(m_fLightRadius));
    ExchangeNamedValue(pArchive, "LightConeAngle", AsAngle(m_fLightConeAngle));
    ExchangeNamedValue(pArchive, "LightColor", m_LightColor);
    ExchangeNamedValue(pArchive, "InfluencesWorld", m_bInfluencesWorld);
    ExchangeNamedValue(pArchive, "InfluencesActors", m_bInfluencesActors);
    ExchangeNamedValue(pArchive, "LightSpecColor", m_LightSpecColor);
}

TSceneLight::~TSceneLight()
{
    if (m_pRWLight == nullptr)
        return;
    // RemoveLight asks the kit light for its world, so leaving comes before destroying. The frame
    // goes later still, in the base destructor, when no kit light hangs on it.
    Unregister();
    RpLightDestroy(m_pRWLight);
}

void TSceneLight::Initialize(bool bPropertiesRead)
{
    TSceneElement::Initialize(bPropertiesRead);
    // Initialised again, the light keeps its kit light and its registration.
    if (m_pRWLight != nullptr)
        return;
    m_pRWLight = RpLightCreate(m_eLightType);
    if (!TAV_ASSERT(m_pRWLight != NULL))
        return;
    RpLightSetColor(m_pRWLight, &m_LightColor);
    RpLightSetRadius(m_pRWLight, m_fLightRadius);
    RpLightSetConeAngle(m_pRWLight, m_fLightConeAngle);
    RpLightSetFrame(m_pRWLight, m_pFrame);
    // Comes last, as AddLight hands the finished kit light to the root's world.
    Register();
}

void TSceneLight::Register()
{
    // Without a root the light stays unregistered; a later change of an influence tries again
    // through Reregister.
    TSceneRoot* pRoot = GetRoot();
    if (pRoot == nullptr)
        return;
    pRoot->AddLight(this);
    m_pRegisteredRoot.Assign(pRoot);
}

void TSceneLight::Unregister()
{
    // A root that died took its world and its list with it.
    if (TSceneRoot* pRoot = m_pRegisteredRoot.GetLivePtr())
        pRoot->RemoveLight(this);
    m_pRegisteredRoot.Reset();
}

float TSceneLight::GetLightRadius() const
{
    return m_pRWLight != nullptr ? RpLightGetRadius(m_pRWLight) : m_fLightRadius;
}

void TSceneLight::SetLightRadius(float fRadius)
{
    if (fRadius == m_fLightRadius)
        return;
    m_fLightRadius = fRadius;
    if (m_pRWLight != nullptr)
        RpLightSetRadius(m_pRWLight, fRadius);
}

float TSceneLight::GetLightConeAngle() const
{
    return m_pRWLight != nullptr ? RpLightGetConeAngle(m_pRWLight) : m_fLightConeAngle;
}

void TSceneLight::SetLightConeAngle(float fAngle)
{
    if (fAngle == m_fLightConeAngle)
        return;
    m_fLightConeAngle = fAngle;
    if (m_pRWLight != nullptr)
        RpLightSetConeAngle(m_pRWLight, fAngle);
}

RwRGBAReal TSceneLight::GetLightColor() const
{
    return m_pRWLight != nullptr ? *RpLightGetColor(m_pRWLight) : m_LightColor;
}

void TSceneLight::SetLightColor(const RwRGBAReal& color)
{
    m_LightColor = color;
    if (m_pRWLight != nullptr)
        RpLightSetColor(m_pRWLight, &color);
}

template <class FChange>
void TSceneLight::Reregister(FChange&& fnChange)
{
    if (m_pRWLight == nullptr) {
        fnChange();
        return;
    }
    // AddLight and RemoveLight work on the whole registration, so the flag changes while the light
    // is in neither place. A light that influences the world loses its place in the order: with
    // world lights L1, L2, L3, switching "InfluencesActors" on L1 leaves L2, L3, L1.
    Unregister();
    fnChange();
    Register();
}

void TSceneLight::SetInfluencesWorld(bool bInfluences)
{
    if (bInfluences != m_bInfluencesWorld)
        Reregister([&] { m_bInfluencesWorld = bInfluences; });
}

void TSceneLight::SetInfluencesActors(bool bInfluences)
{
    if (bInfluences != m_bInfluencesActors)
        Reregister([&] { m_bInfluencesActors = bInfluences; });
}

// There is one slot, so a second save replaces the first and pairs cannot be nested. Save before
// restoring: the slot starts at 0, and putting that back clears every flag.
void TSceneLight::SaveFlags()
{
    if (TAV_ASSERT(m_pRWLight != NULL))
        m_nSavedFlags = RpLightGetFlags(m_pRWLight);
}

void TSceneLight::RestoreFlags() { SetFlags(m_nSavedFlags); }

void TSceneLight::SetFlags(uint32_t nFlags)
{
    if (TAV_ASSERT(m_pRWLight != NULL))
        RpLightSetFlags(m_pRWLight, nFlags);
}
