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
// A 32 x 32 JPEG with a marker that has no place inside its scan halfway through the scan's coded
// data: libjpeg reads past it and notes "Corrupt JPEG data: ...".
std::string WriteDamagedJpegFile(const TempDrive& drive, std::string_view sRelativePath);

} // namespace TestSupport
