// ddswriter [--format a8r8g8b8|dxt1|dxt5] [--mips] [--cube] OUTPUT.dds IMAGE...: writes the PNG
// (or BMP, TGA, JPG) image as a DDS texture, with its mip chain when asked; a cube map takes six
// images, the faces +x, -x, +y, -y, +z, -z in that order.
// ddswriter --normalize EDGE OUTPUT.dds: writes the normalisation cube map of that edge.
// Exits 0 on success, 1 with "FILE: message".
#include "DdsWriter.h"

#include "Platform/Files/WholeFileWriter.h"
#include "Platform/System/SizeLimitSignal.h"
#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/PixelFormats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct FormatName {
    const char* pName;
    uint32_t nFormat;
};

// The names --format accepts, fewer than the formats EncodeDds can write; a new name needs only a
// row here and a matching row in the writer's table.
constexpr FormatName FORMAT_NAMES[] = {
    {"a8r8g8b8", Platform::TextureFormat::A8R8G8B8},
    {"dxt1", Platform::TextureFormat::DXT1},
    {"dxt5", Platform::TextureFormat::DXT5},
};

// Returns the exit status for a wrong command line, so that main can end with it directly.
int Usage()
{
    std::fprintf(stderr, "usage: ddswriter [--format a8r8g8b8|dxt1|dxt5] [--mips] [--cube] OUTPUT.dds IMAGE...\n"
                         "       ddswriter --normalize EDGE OUTPUT.dds\n");
    return 2;
}

// The file is encoded in memory first, so content that cannot be encoded never touches the output
// path. The encoder's message does not name the file and gets the path in front; the message of
// WriteWholeFile is printed as it comes.
bool WriteFile(const char* pOutput, const DdsWriter::DdsContent& content)
{
    std::vector<uint8_t> file;
    std::string sError;
    if (!DdsWriter::EncodeDds(content, file, sError)) {
        std::fprintf(stderr, "%s: %s\n", pOutput, sError.c_str());
        return false;
    }
    if (!Platform::WriteWholeFile(pOutput, file, sError)) {
        std::fprintf(stderr, "%s\n", sError.c_str());
        return false;
    }
    return true;
}

// On false sError holds the reason without the path, which main puts in front.
bool ReadImage(const char* pPath, DdsWriter::RgbaImage& image, std::string& sError)
{
    std::ifstream in(pPath, std::ios::binary);
    if (!in) {
        sError = "cannot be read";
        return false;
    }
    std::vector<uint8_t> contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Platform::DecodedImage decoded;
    if (!Platform::DecodeImageFile(contents, decoded, sError))
        return false;
    image = {decoded.nWidth, decoded.nHeight, std::move(decoded.rgba)};
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Platform::KeepSizeLimitFromKilling();
    // With any other number of arguments --normalize falls through to the option loop, which
    // refuses it as unknown.
    if (argc == 4 && std::strcmp(argv[1], "--normalize") == 0) {
        // atoi gives 0 for text that is no number, and the range check then turns it away.
        const int nEdge = std::atoi(argv[2]);
        if (nEdge < 1 || nEdge > 1024)
            return Usage();
        return WriteFile(argv[3], DdsWriter::NormalizationCubeMap(static_cast<uint32_t>(nEdge))) ? 0 : 1;
    }
    DdsWriter::DdsContent content;
    content.nFormat = Platform::TextureFormat::A8R8G8B8;
    bool bMips = false;
    int i = 1;
    // Options end at the first argument without "--", so they must all stand before the output
    // path.
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--mips") == 0) {
            bMips = true;
        } else if (std::strcmp(argv[i], "--cube") == 0) {
            // The face count doubles as the number of images expected after the output path.
            content.nFaces = 6;
        } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
            // Steps over the option's value, so the loop does not take it for an argument of its
            // own. A --format at the very end has no value and ends in the usage text.
            const char* pName = argv[++i];
            const FormatName* pFound = nullptr;
            for (const FormatName& format : FORMAT_NAMES)
                if (std::strcmp(format.pName, pName) == 0)
                    pFound = &format;
            if (pFound == nullptr)
                return Usage();
            content.nFormat = pFound->nFormat;
        } else {
            return Usage();
        }
    }
    // One output and one image per face: two arguments, or seven with --cube. The reads of argv
    // below rely on this count.
    if (argc - i != 1 + static_cast<int>(content.nFaces))
        return Usage();
    const char* pOutput = argv[i++];
    for (; i < argc; ++i) {
        DdsWriter::RgbaImage image;
        std::string sError;
        if (!ReadImage(argv[i], image, sError)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], sError.c_str());
            return 1;
        }
        // Images are added in command line order, which fixes which face each becomes. Faces of
        // unequal size are only noticed by EncodeDds.
        std::vector<DdsWriter::RgbaImage> levels = bMips ? DdsWriter::MipChain(image) : std::vector{image};
        content.levels.insert(content.levels.end(), levels.begin(), levels.end());
    }
    return WriteFile(pOutput, content) ? 0 : 1;
}
