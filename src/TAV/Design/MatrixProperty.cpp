#include "TAV/Design/MatrixProperty.h"

#include "Kits/RenderWare/RwMatrixOptimize.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/AngleProperty.h"
#include "TAV/Design/PositionProperty.h"
#include "TAV/Design/VectorProperty.h"

#include <cmath>

namespace {

constexpr float HALF_PI = 1.5707964f;

// The rows of the rotation by the angles x, y and z (radians).
void SetRotation(RwV3d& rRight, RwV3d& rUp, RwV3d& rAt, const RwV3d& vAngles)
{
    const float sx = std::sin(vAngles.x), cx = std::cos(vAngles.x);
    const float sy = std::sin(vAngles.y), cy = std::cos(vAngles.y);
    const float sz = std::sin(vAngles.z), cz = std::cos(vAngles.z);
    rRight = {sy * sx * sz + cy * cz, cx * sz, cy * sx * sz - sy * cz};
    rUp = {sy * sx * cz - cy * sz, cx * cz, cy * sx * cz + sy * sz};
    rAt = {sy * cx, -sx, cy * cx};
}

// The angles of a rotation given by its unit rows; the inverse of SetRotation.
RwV3d GetRotation(const RwV3d& right, const RwV3d& up, const RwV3d& at)
{
    if (std::fabs(at.y - 1.0f) < 1e-6f)
        return {-HALF_PI, 0.0f, std::atan2(-up.x, right.x)};
    if (std::fabs(at.y + 1.0f) < 1e-6f)
        return {HALF_PI, 0.0f, -std::atan2(up.x, right.x)};
    return {std::asin(-at.y), std::atan2(at.x, at.z), std::atan2(right.y, up.y)};
}

RwV3d Scaled(const RwV3d& v, float fScale) { return {v.x * fScale, v.y * fScale, v.z * fScale}; }

// A rotation keeps the handedness of the axes; an orthogonal matrix that mirrors them cannot be
// written as angles and is written row by row instead.
bool IsRotation(const RwMatrix& matrix)
{
    RwV3d vCross;
    RwV3dCrossProduct(&vCross, &matrix.right, &matrix.up);
    return (matrix.flags & rwMATRIXTYPEORTHOGONAL) != 0 && RwV3dDotProduct(&vCross, &matrix.at) > 0.0f;
}

char* Append(std::span<char> buffer, char* pEnd, const char* pWord, const RwV3d& vPosition)
{
    pEnd = PrintInto(RemainingAfter(buffer, pEnd), "%s", pWord);
    return FormatPosition(vPosition, RemainingAfter(buffer, pEnd));
}

} // namespace

char* FormatMatrix(const RwMatrix& value, std::span<char> buffer)
{
    // The text follows the value alone: the flags that came with it depend on how it was last
    // set (a matrix set row by row loses its identity flag), so they are worked out anew, as
    // reading the text works them out.
    RwMatrix matrix = value;
    RwMatrixOptimize(&matrix, nullptr);
    if ((matrix.flags & rwMATRIXINTERNALIDENTITY) != 0)
        return PrintInto(buffer, "identity");

    char* pEnd = Append(buffer, buffer.data(), "pos ", matrix.pos);
    if (!IsRotation(matrix)) {
        pEnd = Append(buffer, pEnd, "  right ", matrix.right);
        pEnd = Append(buffer, pEnd, "  up ", matrix.up);
        return Append(buffer, pEnd, "  at ", matrix.at);
    }

    // The angles come from the unit rows: rows scaled by the axis lengths are no rotation.
    RwV3d vRight, vUp, vAt;
    const RwV3d vLengths = {RwV3dNormalize(&vRight, &matrix.right), RwV3dNormalize(&vUp, &matrix.up),
                            RwV3dNormalize(&vAt, &matrix.at)};
    const RwV3d vAngles = GetRotation(vRight, vUp, vAt);
    pEnd = PrintInto(RemainingAfter(buffer, pEnd), "  rot %g  %g  %g", static_cast<double>(RoundedDegrees(vAngles.x)),
                     static_cast<double>(RoundedDegrees(vAngles.y)), static_cast<double>(RoundedDegrees(vAngles.z)));
    if ((matrix.flags & rwMATRIXTYPENORMAL) == 0)
        pEnd = PrintInto(RemainingAfter(buffer, pEnd), "  len %g  %g  %g", static_cast<double>(vLengths.x),
                         static_cast<double>(vLengths.y), static_cast<double>(vLengths.z));
    return pEnd;
}

bool ParseMatrix(const char* pText, RwMatrix& rMatrix, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    RwMatrixSetIdentity(&rMatrix);
    const char* pChar = nullptr;
    if (MatchPrefix(pText, "identity", &pChar)) {
        *ppEnd = pChar;
        return true;
    }

    RwV3d vPos = {0.0f, 0.0f, 0.0f};
    RwV3d vScale = {1.0f, 1.0f, 1.0f};
    RwV3d vRight = {1.0f, 0.0f, 0.0f};
    RwV3d vUp = {0.0f, 1.0f, 0.0f};
    RwV3d vAt = {0.0f, 0.0f, 1.0f};
    pChar = pText;
    for (;;) {
        pChar = SkipBlanks(pChar);
        const char* pValue = nullptr;
        bool bRead = true;
        if (MatchPrefix(pChar, "pos", &pValue)) {
            bRead = ParsePosition(SkipBlanks(pValue), vPos, &pChar);
        } else if (MatchPrefix(pChar, "rot", &pValue)) {
            RwV3d vAngles = {};
            bRead = ParseVectorWith(SkipBlanks(pValue), vAngles, &pChar, ParseAngle);
            SetRotation(vRight, vUp, vAt, vAngles);
        } else if (MatchPrefix(pChar, "scale", &pValue)) {
            bRead = ParsePosition(SkipBlanks(pValue), vScale, &pChar);
        } else if (MatchPrefix(pChar, "right", &pValue)) {
            bRead = ParsePosition(SkipBlanks(pValue), vRight, &pChar);
        } else if (MatchPrefix(pChar, "up", &pValue)) {
            bRead = ParsePosition(SkipBlanks(pValue), vUp, &pChar);
        } else if (MatchPrefix(pChar, "at", &pValue)) {
            bRead = ParsePosition(SkipBlanks(pValue), vAt, &pChar);
        } else if (MatchPrefix(pChar, "len", &pValue)) {
            // The axis lengths that the writer gives a scaled rotation.
            bRead = ParsePosition(SkipBlanks(pValue), vScale, &pChar);
        } else {
            break;
        }
        if (!bRead)
            return false;
    }

    rMatrix.pos = vPos;
    rMatrix.right = Scaled(vRight, vScale.x);
    rMatrix.up = Scaled(vUp, vScale.y);
    rMatrix.at = Scaled(vAt, vScale.z);
    RwMatrixOptimize(&rMatrix, nullptr);
    *ppEnd = pChar;
    return true;
}
