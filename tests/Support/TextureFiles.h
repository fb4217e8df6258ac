#pragma once
// Texture files for tests, written into a test's drive by the DDS writer, the PNG writer and the
// JPEG writer.
#include "DdsWriter.h"
#include "Support/TempDrive.h"

#include <string>
#include <string_view>

namespace TestSupport {

// Both write at a host-relative path of the drive ("Data/x.dds") and answer the host path.
std::string WriteDdsFile(const TempDrive& drive, std::string_view sRelativePath, const DdsWriter::DdsContent& content);
std::string WritePngFile(const TempDrive& drive, std::string_view sRelativePath, const DdsWriter::RgbaImage& image);
std::string WriteJpegFile(const TempDrive& drive, std::string_view sRelativePath, const DdsWriter::RgbaImage& image);

} // namespace TestSupport
