/*
 * Loads an image folder's record into a map keyed by image name, judges a new picture against that
 * map and the image on disk, and turns the map back into text. Clash changes nothing and Set
 * changes memory alone, so the text from Bytes still has to be stored at Path. The record takes no
 * lock itself: one must be held from reading it until the new text is stored, or another writer's
 * entries could be lost.
 */
#include "PictureRecord.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

PictureFolderLock::PictureFolderLock(const std::filesystem::path& folder)
    : m_nDescriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    // Waits here while another process holds the folder.
    if (m_nDescriptor >= 0)
        flock(m_nDescriptor, LOCK_EX);
}

PictureFolderLock::~PictureFolderLock()
{
    if (m_nDescriptor >= 0)
        close(m_nDescriptor); // and the lock with it
}

PictureRecord::PictureRecord(const std::filesystem::path& folder)
    : m_Folder(folder), m_Path(folder / ".modelwriter-pictures")
{
    std::ifstream file(m_Path);
    for (std::string sLine; std::getline(file, sLine);) {
        std::istringstream fields(sLine);
        std::string sImage, sPicture, sModel;
        // A line with fewer than three fields is skipped. The last field runs to the line's end.
        if (std::getline(fields, sImage, '\t') && std::getline(fields, sPicture, '\t') && std::getline(fields, sModel))
            m_Images[sImage] = {sPicture, sModel};
    }
}

std::string PictureRecord::Clash(const std::string& sImage, const std::filesystem::path& picture,
                                 const std::filesystem::path& model, const std::vector<uint8_t>& bytes) const
{
    std::error_code error;
    const std::filesystem::path image = m_Folder / sImage;
    if (!std::filesystem::is_regular_file(image, error))
        return {}; // no picture there to replace

    const auto it = m_Images.find(sImage);
    if (it != m_Images.end()) {
        const PictureSource& written = it->second;
        // The same picture or model may rewrite its own image, and a picture since deleted no
        // longer has a claim.
        if (written.picture == picture || written.model == model || !std::filesystem::exists(written.picture, error))
            return {};
    }
    std::ifstream file(image, std::ios::binary);
    // Equal bytes lose nothing, whoever wrote them, even when the record has no entry for the
    // image.
    if (std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()) == bytes)
        return {};
    const std::string sWrittenFrom = it != m_Images.end() ? "the picture " + it->second.picture.string() + " of " +
                                                                it->second.model.string()
                                                          : "a picture the model writer did not write";
    return image.string() + ": the picture " + picture.string() + " of " + model.string() + " would replace " +
           sWrittenFrom + "; the game finds both by the name \"" + image.stem().string() +
           "\": give one of the pictures another name";
}

void PictureRecord::Set(const std::string& sImage, const std::filesystem::path& picture,
                        const std::filesystem::path& model)
{
    m_Images[sImage] = {picture, model};
}

std::vector<uint8_t> PictureRecord::Bytes() const
{
    std::string sText;
    // The map's order sorts the lines by image name, so equal records give equal bytes.
    for (const auto& [sImage, source] : m_Images)
        sText += sImage + "\t" + source.picture.string() + "\t" + source.model.string() + "\n";
    return {sText.begin(), sText.end()};
}
