// texture_seeds DDS_FOLDER IMAGE_FOLDER: writes the seeds of the DDS and image fuzz targets: DDS
// files of each kind the DDS writer makes, and small PNG, BMP and TGA pictures.
#include "DdsWriter.h"
#include "Platform/Display/PngFile.h"
#include "Platform/Textures/PixelFormats.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace Format = Platform::TextureFormat;

bool WriteBytes(const std::string& sPath, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(sPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void Put(std::vector<uint8_t>& bytes, uint32_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        bytes.push_back(static_cast<uint8_t>(nValue >> (8 * i)));
}

// A 2 x 2 24-bit BMP, rows bottom first, each padded to four bytes.
std::vector<uint8_t> Bmp()
{
    std::vector<uint8_t> bytes = {'B', 'M'};
    Put(bytes, 14 + 40 + 16, 4);
    Put(bytes, 0, 4);
    Put(bytes, 14 + 40, 4);
    Put(bytes, 40, 4);
    Put(bytes, 2, 4);
    Put(bytes, 2, 4);
    Put(bytes, 1, 2);
    Put(bytes, 24, 2);
    for (int i = 0; i < 6; ++i)
        Put(bytes, 0, 4);
    bytes.insert(bytes.end(), {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0});
    return bytes;
}

// A 2 x 1 uncompressed 32-bit TGA.
std::vector<uint8_t> Tga()
{
    std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 8};
    bytes.insert(bytes.end(), {255, 0, 0, 255, 0, 255, 0, 128});
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: texture_seeds DDS_FOLDER IMAGE_FOLDER\n");
        return 2;
    }
    const std::string sDds = argv[1];
    const std::string sImages = argv[2];
    const DdsWriter::RgbaImage picture = DdsWriter::SolidImage(8, 4, 0x80FF8040);
    const uint32_t aCube[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    struct Seed {
        const char* pName;
        DdsWriter::DdsContent content;
    };
    const Seed seeds[] = {
        {"a8r8g8b8_mips.dds", {Format::A8R8G8B8, 1, DdsWriter::MipChain(picture)}},
        {"r5g6b5.dds", {Format::R5G6B5, 1, {picture}}},
        {"a4r4g4b4.dds", {Format::A4R4G4B4, 1, {picture}}},
        {"l8.dds", {Format::L8, 1, {picture}}},
        {"dxt1_mips.dds", {Format::DXT1, 1, DdsWriter::MipChain(picture)}},
        {"dxt3.dds", {Format::DXT3, 1, {picture}}},
        {"dxt5_mips.dds", {Format::DXT5, 1, DdsWriter::MipChain(picture)}},
        {"cube.dds", DdsWriter::SolidCubeMap(4, aCube, Format::A8R8G8B8)},
    };
    for (const Seed& seed : seeds) {
        std::vector<uint8_t> file;
        std::string sError;
        if (!DdsWriter::EncodeDds(seed.content, file, sError) || !WriteBytes(sDds + "/" + seed.pName, file)) {
            std::fprintf(stderr, "%s: %s\n", seed.pName, sError.c_str());
            return 1;
        }
    }
    std::string sError;
    if (!Platform::WritePngFile((sImages + "/picture.png").c_str(), picture.nWidth, picture.nHeight, picture.rgba,
                                sError) ||
        !WriteBytes(sImages + "/picture.bmp", Bmp()) || !WriteBytes(sImages + "/picture.tga", Tga())) {
        std::fprintf(stderr, "the image seeds cannot be written %s\n", sError.c_str());
        return 1;
    }
    return 0;
}
