#pragma once
// A material as its MTL file gives it: the values the model writer uses, read statement by
// statement as the format allows them and the common modelling programs write them. A colour of
// one value ("Kd 1") is that value in all three channels; a map's options may leave their later
// values out ("map_Kd -s 2 2 wood.png"), and what follows the options is the file's name, spaces
// and all. How the values become the model's material (what a value means where programs differ)
// is the builder's.
#include "SourceLine.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

using SourceColour = std::array<float, 3>;

// A map statement's file as the source names it, and its line; empty when the material has none.
struct MapSource {
    std::string sFile;
    SourceLine where;
};

struct MaterialSource {
    SourceLine where; // the "newmtl" line
    std::optional<SourceColour> diffuse; // "Kd"
    SourceLine diffuseWhere;
    std::optional<SourceColour> specular; // "Ks"
    float fShininess = 1.0f;              // "Ns"
    std::optional<float> dissolve;        // "d": how opaque
    std::optional<float> transparency;    // "Tr"
    SourceLine transparencyWhere;
    MapSource diffuseMap; // "map_Kd"
    MapSource normalMap;  // "norm"
    MapSource bumpMap;    // "map_Bump" or "bump"
    MapSource glossMap;   // "map_Ks"
};

// Reads one statement of the material: its line, the line's words and where it stands. "" when it
// is read or is one the writer does not use, else what is wrong with it.
std::string ReadMaterialStatement(const std::string& sLine, const std::vector<std::string>& tokens,
                                  const SourceLine& where, MaterialSource& material);

// Whether the statement's keyword is one that ReadMaterialStatement reads.
bool IsMaterialStatement(const std::string& sKeyword);
