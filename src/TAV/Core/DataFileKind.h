#pragma once
// The kinds of data file that a package's properties name, as a file's first bytes tell them.
// The package reader names, at the line of the path, a file that exists but is of another kind
// than its property takes (a sound given for a model): its loader, run later and far from the
// package, would read it as garbage or refuse it without a line to name.
#include <cstddef>
#include <cstdint>
#include <span>

enum class EDataFileKind : uint8_t {
    ANY,       // the property takes a file of any kind
    SOUND,     // Ogg Vorbis (.ogg)
    MOVIE,     // ASF (.wmv)
    TEXTURE,   // DDS, PNG, BMP or JPEG; a .tga's bytes tell nothing
    MODEL,     // RenderWare stream of a clump (.dff)
    ANIMATION, // RenderWare stream of an animation (.anm)
    LEVEL,     // RenderWare stream of a level (.zel): no first bytes of its own
    CURVE,     // spline knots (.curve, .hsv3, .tcbf): no first bytes of their own
    PACKAGE,   // an instance package or document (.xmp, .xml)
};

// Bytes enough for RecogniseDataFile to tell every kind it tells.
inline constexpr size_t DATA_FILE_HEAD_SIZE = 32;

// The kind that the file's first bytes tell; ANY when they tell none.
EDataFileKind RecogniseDataFile(std::span<const uint8_t> head);
// The kind the file's first bytes tell when a property that takes eTaken cannot take it; ANY
// when it can, or when the bytes tell nothing and only the file's loader can judge it.
EDataFileKind FindOtherDataFileKind(EDataFileKind eTaken, std::span<const uint8_t> head);
// The kind in the messages' words: "a sound", "a model", ...
const char* DescribeDataFileKind(EDataFileKind eKind);
