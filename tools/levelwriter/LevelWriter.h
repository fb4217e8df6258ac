#pragma once
// The level writer: a Wavefront OBJ file (with the MTL files it names) written as a level file.
// Each object (or group) with faces becomes one level part: its triangles are the part's
// collision polygons, an octree is built over them, and its faces are the part's model. The file
// holds the dictionary of every texture the materials name, then the level chunk with the parts
// in the order of the objects. The parts stand where the OBJ file puts them.
#include <string>
#include <vector>

// False with "FILE:LINE: message" (or "FILE: message"); nothing is written then. The OBJ reader's
// warnings are added to the list.
bool WriteLevelFile(const std::string& sObjPath, const std::string& sLevelPath,
                    const std::vector<std::string>& textureFolders, std::vector<std::string>& warnings,
                    std::string& sError);
