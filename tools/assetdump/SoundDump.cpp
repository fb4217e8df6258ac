/*
 * Checks an Ogg Vorbis file by decoding it with the audio kit's reader and discarding the samples.
 * DumpSound makes the file's folder the drive, opens the file by its bare name, prints the stated
 * format and then has DecodeThrough count the frames that really come out. Refusal, a decoding
 * fault and damage that was read past each give 1.
 */
#include "SoundDump.h"

#include "Kits/Audio/VorbisFile.h"
#include "Platform/Files/Drive.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The file's folder serves as the drive while the kit's reader, which opens drive paths, reads it.
class FolderAsDrive {
public:
    // The old folder is saved in the initializer, before the body replaces it; the destructor puts
    // it back on each way out of DumpSound.
    explicit FolderAsDrive(const std::filesystem::path& folder) : m_sPrevious(Platform::GetDriveFolder())
    {
        Platform::SetDriveFolder(std::filesystem::absolute(folder).string());
    }
    ~FolderAsDrive() { Platform::SetDriveFolder(m_sPrevious); }
    FolderAsDrive(const FolderAsDrive&) = delete;
    FolderAsDrive& operator=(const FolderAsDrive&) = delete;

private:
    std::string m_sPrevious;
};

std::string Seconds(uint64_t nFrames, int nRate)
{
    char aText[32];
    std::snprintf(aText, sizeof(aText), "%.2f s", static_cast<double>(nFrames) / nRate);
    return aText;
}

// The sample loader's own reasons; a damaged file is read to its end, past its holes.
const char* DecodeThrough(AudioKit::VorbisFile& file, uint64_t& nDecoded)
{
    constexpr size_t FRAMES_A_READ = 4096;
    const bool bDamaged = !file.Damage().empty();
    // Room for 4096 frames of one sample per channel: 8192 values for stereo.
    std::vector<int16_t> frames(FRAMES_A_READ * static_cast<size_t>(file.Channels()));
    for (nDecoded = 0; nDecoded < file.TotalFrames();) {
        const long nRead = file.Read(frames.data(), FRAMES_A_READ);
        // Zero frames before the stated total is a fault only in an undamaged file. In a damaged
        // one it just ends the loop, and DumpSound reports the damage itself.
        if (nRead < 0 || (nRead == 0 && !bDamaged))
            return nRead < 0 ? "its sound data is damaged" : "its sound ends before its stated length";
        if (nRead == 0)
            break;
        nDecoded += static_cast<uint64_t>(nRead);
    }
    // With a total of 0 the loop never runs, so an empty sound has to be caught here.
    return file.TotalFrames() == 0 ? "it holds no sound" : nullptr;
}

} // namespace

int DumpSound(const char* pPath, std::FILE* pOut, std::FILE* pErrors)
{
    const std::filesystem::path path(pPath);
    std::fprintf(pOut, "%s\n", pPath);
    // A bare file name has no parent path, so the current folder serves. Declared before the file,
    // the drive outlives it.
    FolderAsDrive drive(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    AudioKit::VorbisFile file;
    std::string sError;
    if (!file.Open(("D:\\" + path.filename().string()).c_str(), sError)) {
        std::fprintf(pErrors, "%s: the game's Vorbis reader refuses it: %s\n", pPath, sError.c_str());
        return 1;
    }
    std::fprintf(pOut, "  Ogg Vorbis sound, %d Hz, %s, %s (%llu frames)\n", file.Rate(),
                 file.Channels() == 1 ? "mono" : "stereo", Seconds(file.TotalFrames(), file.Rate()).c_str(),
                 static_cast<unsigned long long>(file.TotalFrames()));
    uint64_t nDecoded = 0;
    if (const char* pFault = DecodeThrough(file, nDecoded)) {
        std::fprintf(pErrors, "%s: the game's Vorbis reader stops after %s: %s\n", pPath,
                     Seconds(nDecoded, file.Rate()).c_str(), pFault);
        return 1;
    }
    // Reaching the end is not enough: damage still answers 1, with the length that could be
    // decoded.
    if (!file.Damage().empty()) {
        std::fprintf(pErrors, "%s: the game's Vorbis reader reads past damaged data: %s; it decodes %s (%llu frames)\n",
                     pPath, file.Damage().c_str(), Seconds(nDecoded, file.Rate()).c_str(),
                     static_cast<unsigned long long>(nDecoded));
        return 1;
    }
    return 0;
}
