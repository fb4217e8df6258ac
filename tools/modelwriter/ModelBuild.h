#pragma once
// Builds a model from its checked Wavefront sources: a clump whose root frame carries one atomic
// per object (or group) that has faces, each atomic with a geometry of its own: positions,
// normals (given, or computed from the faces: smooth within a smoothing group, flat outside one),
// texture coordinates when the faces give them (v turned to count from the image's top), the
// faces cut into triangles, vertex colours as prelight colours (such a geometry is unlit), and the
// materials its faces use, in the order of first use. A material takes its colour as
// MaterialColour.h reads it, its texture from "map_Kd", and the game's shader data from "norm" or
// "map_Bump", "map_Ks", "Ks" and "Ns"; a texture is named after its image file without the
// extension, and the dictionary holds each texture once. A texture's picture named by an absolute
// path that is not there is looked for by its file name, with a warning.
#include "ClumpWriter.h"
#include "ShaderMaterialWriter.h"
#include "SourceCheck.h"

#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RwTexDictionary.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The built clump and dictionary, destroyed with it.
struct BuiltModel {
    RpClump* pClump = nullptr;
    RwTexDictionary* pDict = nullptr;
    // The shader data of the materials that have any, for their extensions; the maps are the
    // dictionary's textures.
    std::map<const RpMaterial*, ShaderMaterialData> shaderMaterials;
    // The image file each texture was read from, by texture name.
    std::map<std::string, std::filesystem::path> textureFiles;
    // What the checks and the OBJ reader warned of in sources they read: "FILE:LINE: text" or
    // "FILE: text".
    std::vector<std::string> warnings;

    BuiltModel() = default;
    ~BuiltModel();
    BuiltModel(const BuiltModel&) = delete;
    BuiltModel& operator=(const BuiltModel&) = delete;
};

// How the model's clump is written: each material with shader data carries it in its extension.
ClumpWriteOptions ModelWriteOptions(const BuiltModel& model);

// Which geometries get a texture-coordinate set: those whose source faces give one, or every one
// (the origin where the source gives none). The game draws each model through shaders that read a
// set (and a tangent space built from it) from every vertex, and the device refuses a geometry
// whose vertices are shorter than the shader's; a level part must bring its own.
enum class TexCoords { AsInSource, EveryGeometry };

// Texture images are looked for beside the OBJ file, then in each texture folder (each found as
// SourceText finds files). False with
// "FILE:LINE: message" (or "FILE: message") when a source is faulty or a geometry would hold more
// than 65535 vertices.
bool BuildModel(const std::string& sObjPath, const std::vector<std::string>& textureFolders, TexCoords eTexCoords,
                BuiltModel& model, std::string& sError);
