/*
 * Encodes pictures in memory and lays them into a test's drive, answering the host path. A failed
 * DDS or PNG encoding is recorded as a test failure, yet the path still comes back.
 */
#include "Support/TextureFiles.h"

#include "JpegWriter.h"
#include "Platform/Display/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace TestSupport {

std::string WriteDdsFile(const TempDrive& drive, std::string_view sRelativePath, const DdsWriter::DdsContent& content)
{
    std::vector<uint8_t> file;
    std::string sError;
    EXPECT_TRUE(DdsWriter::EncodeDds(content, file, sError)) << sError;
    return drive.WriteFile(sRelativePath,
                           std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

std::string WritePngFile(const TempDrive& drive, std::string_view sRelativePath, const DdsWriter::RgbaImage& image)
{
    // The empty file creates the folders and yields the host path that the PNG writer then writes
    // to.
    const std::string sPath = drive.WriteFile(sRelativePath, "");
    std::string sError;
    EXPECT_TRUE(Platform::WritePngFile(sPath.c_str(), image.nWidth, image.nHeight, image.rgba, sError)) << sError;
    return sPath;
}

std::string WriteJpegFile(const TempDrive& drive, std::string_view sRelativePath, const DdsWriter::RgbaImage& image)
{
    const std::vector<uint8_t> file =
        JpegWriter::EncodeJpeg(image.rgba, image.nWidth, image.nHeight, JCS_EXT_RGBA, JCS_YCbCr, false, false, 95);
    return drive.WriteFile(sRelativePath,
                           std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

std::string WriteDamagedJpegFile(const TempDrive& drive, std::string_view sRelativePath)
{
    // Detail in every block, so that the coded data runs long.
    DdsWriter::RgbaImage image = DdsWriter::SolidImage(32, 32, 0xFF000000);
    // Red jumps from pixel to pixel: 0, 148, 45, 193 and so on.
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        image.rgba[i] = static_cast<uint8_t>(i * 37 % 251);
    std::vector<uint8_t> file =
        JpegWriter::EncodeJpeg(image.rgba, image.nWidth, image.nHeight, JCS_EXT_RGBA, JCS_YCbCr, false, false, 95);
    // The scan's coded data follows its marker and its header's length.
    size_t nScan = file.size() - 2;
    // Walks back to the last scan marker, starting where nScan + 1 is still inside the file. The
    // loop has no other stop, so the file must hold one.
    while (!(file[nScan] == 0xFF && file[nScan + 1] == 0xDA))
        --nScan;
    // The big-endian length counts its own two bytes: a length of 12 puts the data 14 bytes after
    // the marker's start.
    const size_t nData = nScan + 2 + (file[nScan + 2] << 8 | file[nScan + 3]);
    // Leaves out the file's last two bytes, its end marker: data from 600 in a file of 1002 bytes
    // gives 800.
    const size_t nMiddle = nData + (file.size() - 2 - nData) / 2;
    file[nMiddle] = 0xFF;
    file[nMiddle + 1] = 0xD5;
    return drive.WriteFile(sRelativePath, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

} // namespace TestSupport
