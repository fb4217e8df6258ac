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

} // namespace TestSupport
