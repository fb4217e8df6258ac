#pragma once
// Checks the Wavefront sources of a model line by line before they are built, so that a designer
// learns "FILE:LINE: what is wrong" instead of getting a model that is quietly wrong: every
// statement the model writer uses has its numbers and names, every face has three vertices or more
// and names only vertices, texture coordinates and normals given before it, every material a face
// uses is defined, every material file can be read. Elements other than faces (points, lines,
// curves, surfaces) are dropped, each kind named once at its first line; other statements the
// writer does not use (smoothing, other maps) pass unchecked.
#include "MaterialSource.h"
#include "SourceLine.h"

#include <map>
#include <string>
#include <vector>

// What the checks learn on the way and the builder needs: the materials as their files give them,
// and where things stand for the builder's own messages.
struct SourceLines {
    std::map<std::string, MaterialSource> materials; // by name; the first definition of a name
    std::map<std::string, SourceLine> objects;       // by the name of an "o" or "g" statement: its first line
    std::vector<std::vector<std::string>> materialFiles; // each "mtllib" statement's files, in their order
    bool bVertexColours = false;                     // some "v" statement gives a colour
};

// Checks the OBJ file and the material files it names (beside it, found as SourceText finds
// them). False with "FILE:LINE: message", or "FILE: message" for a file that is UTF-16; the
// dropped elements are added to the warnings as "FILE:LINE: text" when the sources pass.
bool CheckObjSource(const std::string& sObjPath, SourceLines& lines, std::vector<std::string>& warnings,
                    std::string& sError);
