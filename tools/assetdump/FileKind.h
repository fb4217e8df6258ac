#pragma once
// What kind of file assetdump holds, told by its contents: the marks that open DDS, PNG, JPEG,
// BMP, Ogg and the common movie containers, the first chunk header of a kit stream, and a TGA
// header that holds together. Curve and spline files carry no mark: their extension tells them.
// A file of none of these kinds may still be a movie of a container the movie decoder knows
// (EKind::Unknown: the decoder is asked), text (the game's packages and effect files are, but
// assetdump reads binary files), or plainly not a file the game reads (EKind::Other).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct FileKind {
    enum class EKind {
        KitStream, CurveFile, SplineFile, Dds, Png, Jpeg, Bmp, Tga, OggVorbis, Movie, Text, Unknown, Other
    };

    EKind eKind = EKind::Unknown;
    // Movie: the container's name ("ASF (WMV)", "WebM", "Ogg (Theora, Vorbis)" ...). Other: what
    // the file is instead ("it is empty", "an Ogg file of Opus; the game's sounds are Ogg
    // Vorbis" ...).
    std::string sWhat;
};

FileKind IdentifyFile(std::span<const uint8_t> file, std::string_view sPath);
