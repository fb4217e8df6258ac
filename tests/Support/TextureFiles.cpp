#include "Support/TextureFiles.h"

#include "Platform/Display/PngFile.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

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
    std::string file;
    const auto Append = [](void* pContext, void* pData, int nSize) {
        static_cast<std::string*>(pContext)->append(static_cast<const char*>(pData), static_cast<size_t>(nSize));
    };
    EXPECT_NE(0, stbi_write_jpg_to_func(Append, &file, static_cast<int>(image.nWidth), static_cast<int>(image.nHeight),
                                        4, image.rgba.data(), 95));
    return drive.WriteFile(sRelativePath, file);
}

} // namespace TestSupport
