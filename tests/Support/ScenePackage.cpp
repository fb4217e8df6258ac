/*
 * Builds the package's XML by joining strings. The constructor and the light and crate methods put
 * together their own properties and hand them to Element, which adds parent and root and appends
 * the result to m_sElements; Text sets the fixed head and tail around what has gathered there.
 * Elements therefore stand in call order, the camera first.
 */
#include "Support/ScenePackage.h"

#include <cstdio>

namespace TestSupport {

namespace {

// Eight upper-case hex digits after a dollar sign: 0x100 gives $00000100, which with its
// terminator fills 10 of the 16 bytes.
std::string IdText(uint32_t nId)
{
    char sId[16];
    std::snprintf(sId, sizeof(sId), "$%08X", nId);
    return sId;
}

// The value goes in unescaped, so it must already be valid XML text.
std::string Property(const std::string& sName, const std::string& sValue)
{
    return "\t\t<" + sName + ">" + sValue + "</" + sName + ">\n";
}

} // namespace

ScenePackage::ScenePackage(const std::string& sCameraTransform, int nFovDegrees)
{
    Element("TSceneCamera", CAMERA_ID,
            Property("SceneView", "REF:" + IdText(VIEW_ID)) + Property("LocalTransform", sCameraTransform) +
                Property("FOV", std::to_string(nFovDegrees)));
}

ScenePackage& ScenePackage::DirectionalLight(uint32_t nId, const std::string& sTransform)
{
    return Element("TSceneLight", nId,
                   Property("LightType", "LIGHTTYPE_Directional") + Property("LocalTransform", sTransform));
}

ScenePackage& ScenePackage::AmbientLight(uint32_t nId, const std::string& sColor)
{
    return Element("TSceneLight", nId, Property("LightType", "LIGHTTYPE_Ambient") + Property("LightColor", sColor));
}

ScenePackage& ScenePackage::Crate(const std::string& sClass, uint32_t nId, const std::string& sTransform,
                                  const std::string& sMore)
{
    return Element(sClass, nId,
                   Property("ClumpAsset", "REF:" + IdText(CRATE_ID)) + Property("LocalTransform", sTransform) + sMore);
}

// Nothing checks nId: a caller keeps clear of 0x100 to 0x103, which the fixed elements and the
// camera hold.
ScenePackage& ScenePackage::Element(const std::string& sClass, uint32_t nId, const std::string& sProperties)
{
    const std::string sRoot = "REF:" + IdText(ROOT_ID);
    m_sElements += "\t<" + sClass + " ID=\"" + IdText(nId) + "\">\n" + Property("Parent", sRoot) +
                   Property("Root", sRoot) + sProperties + "\t</" + sClass + ">\n";
    return *this;
}

std::string ScenePackage::Text() const
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<tavPackage ContextMask=\"0x00000001\">\n"
           "\t<SearchPaths><Path>Data\\Game\\Models\\</Path></SearchPaths>\n"
           "\t<TClumpAsset ID=\"" +
           IdText(CRATE_ID) + "\"><Path>Crate</Path></TClumpAsset>\n\t<TSceneRoot ID=\"" + IdText(ROOT_ID) +
           "\"></TSceneRoot>\n\t<TSceneView ID=\"" + IdText(VIEW_ID) + "\"></TSceneView>\n" + m_sElements +
           "</tavPackage>\n";
}

} // namespace TestSupport
