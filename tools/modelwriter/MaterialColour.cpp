/*
 * Settles a material's diffuse colour and its opacity separately as floats, adding a warning where
 * a value is reinterpreted, and converts all four channels to bytes at the end.
 */
#include "MaterialColour.h"

#include <algorithm>
#include <cmath>

// Clamping first keeps the product within 0 to 255, so the cast can't wrap; 0.5 gives 127.5, which
// rounds to 128.
uint8_t ColourByte(float fValue) { return static_cast<uint8_t>(std::lround(std::clamp(fValue, 0.0f, 1.0f) * 255.0f)); }

namespace {

constexpr SourceColour WHITE = {1.0f, 1.0f, 1.0f};
constexpr SourceColour BLACK = {0.0f, 0.0f, 0.0f};

} // namespace

RwRGBA MaterialColour(const MaterialSource& source, std::vector<std::string>& warnings)
{
    const bool bTextured = !source.diffuseMap.sFile.empty();
    SourceColour diffuse = source.diffuse.value_or(bTextured ? WHITE : BLACK);
    // A missing "Kd" doesn't compare equal to BLACK, so it gets white above without a warning.
    if (bTextured && source.diffuse == BLACK) {
        diffuse = WHITE;
        warnings.push_back(source.diffuseWhere.Where() +
                           ": \"Kd 0 0 0\" beside \"map_Kd\" is read as the texture's own colours, as Maya writes "
                           "it (a guess: without \"map_Kd\" the material is black)");
    }
    float fOpacity = 1.0f;
    // A given "d" wins over any "Tr", even "Tr 1", and then nothing is warned.
    if (source.dissolve) {
        fOpacity = *source.dissolve;
    } else if (source.transparency && *source.transparency >= 1.0f) {
        warnings.push_back(source.transparencyWhere.Where() +
                           ": \"Tr 1\" is read as opaque, as MeshLab writes it (a guess: read as transparency it "
                           "would hide the material; \"d 0\" does that)");
    } else if (source.transparency) {
        // "Tr 0.25" gives 0.75, written as byte 191.
        fOpacity = 1.0f - *source.transparency;
    }
    return {ColourByte(diffuse[0]), ColourByte(diffuse[1]), ColourByte(diffuse[2]), ColourByte(fOpacity)};
}
