#pragma once
// The model writer: a Wavefront OBJ file (with the MTL files it names) written as a model file
// (".dff", the clump chunk) and a texture dictionary (".txd") of the textures its materials name,
// stored as linear 32-bit texels.
#include <string>
#include <vector>

// False with "FILE:LINE: message" (or "FILE: message"); nothing is written then.
bool WriteModelFiles(const std::string& sObjPath, const std::string& sModelPath, const std::string& sDictionaryPath,
                     const std::vector<std::string>& textureFolders, std::string& sError);
