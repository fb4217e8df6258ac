#pragma once
// The text form from which curve files and spline files are written: one knot or key per line,
// numbers separated by blanks, "#" starting a comment. The first line names the kind:
//
//     spline                       a curve file of knots at even times 0..1
//     knot PX PY PZ  IX IY IZ  OX OY OZ        position, in-tangent, out-tangent
//
//     animation BEGIN END          a curve file of keys over the time BEGIN..END
//     key TIME  X Y Z  TENSION CONTINUITY BIAS
//
//     hermite                      a spline file (".hsv3") of three-scalar knots at even times 0..1
//     knot VX VY VZ  IX IY IZ  OX OY OZ        value, in-tangent, out-tangent
//
//     tcb                          a spline file (".tcbf") of one-scalar Kochanek-Bartels keys
//     key TIME TENSION CONTINUITY BIAS VALUE
//
// Every file needs two knots or keys at least; key times rise strictly (and, for an animation,
// lie within BEGIN..END).
#include <string>
#include <string_view>

// The bytes of the file the text describes; on an error, false with "line N: what is wrong".
bool CurveTextToBytes(std::string_view sText, std::string& sBytes, std::string& sError);
