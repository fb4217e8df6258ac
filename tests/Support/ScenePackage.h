#pragma once
// A scene package as the drawing tests write it: the demo models' search path, the crate's clump
// asset, a root, a view and the camera that looks through it, then the lights and bodies that a
// test places, every element a child of the root.
#include <cstdint>
#include <string>

namespace TestSupport {

class ScenePackage {
public:
    static constexpr uint32_t CRATE_ID = 0x100;
    static constexpr uint32_t ROOT_ID = 0x101;
    static constexpr uint32_t VIEW_ID = 0x102;
    static constexpr uint32_t CAMERA_ID = 0x103;

    // The camera's place as the package writes it ("pos 0m 0m -9m") and its field of view in
    // degrees.
    ScenePackage(const std::string& sCameraTransform, int nFovDegrees);

    ScenePackage& DirectionalLight(uint32_t nId, const std::string& sTransform);
    ScenePackage& AmbientLight(uint32_t nId, const std::string& sColor);
    // A body of the class that shows the crate; sMore adds properties of the class's own.
    ScenePackage& Crate(const std::string& sClass, uint32_t nId, const std::string& sTransform,
                        const std::string& sMore = "");

    std::string Text() const;

private:
    ScenePackage& Element(const std::string& sClass, uint32_t nId, const std::string& sProperties);

    std::string m_sElements;
};

} // namespace TestSupport
