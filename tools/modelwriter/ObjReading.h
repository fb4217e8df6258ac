#pragma once
// Reads checked Wavefront sources with the OBJ reader (tinyobjloader), fed the text as the checks
// read it: the material files the checks found, and material names made one word for it (the
// reader keeps only the first word of a "usemtl" name). What the reader warns of comes back with
// the file and, where it says, the line.
#include "SourceCheck.h"

#include <tiny_obj_loader.h>

#include <string>
#include <vector>

struct ObjContents {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
};

// False with "FILE: message" when the reader fails; warnings as "FILE:LINE: text" or "FILE: text".
bool ReadObjSources(const std::string& sObjPath, const SourceLines& lines, ObjContents& contents,
                    std::vector<std::string>& warnings, std::string& sError);
