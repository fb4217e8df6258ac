#pragma once
// The record of an image folder's pictures: for each image the model writer wrote there, the
// picture file it was written from and the model that named it last, kept in the folder as
// ".modelwriter-pictures" (one line each: image, picture, model, separated by tabs). With it a
// model's picture never replaces silently another model's picture of the same name: the writers of
// a data build run side by side and each sees what the others wrote.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Holds the folder's lock (against other model writers) while it lives.
class PictureFolderLock {
public:
    explicit PictureFolderLock(const std::filesystem::path& folder);
    ~PictureFolderLock();
    PictureFolderLock(const PictureFolderLock&) = delete;
    PictureFolderLock& operator=(const PictureFolderLock&) = delete;

private:
    int m_nDescriptor = -1;
};

struct PictureSource {
    std::filesystem::path picture;
    std::filesystem::path model;
};

class PictureRecord {
public:
    // The folder's record; empty when there is none yet.
    explicit PictureRecord(const std::filesystem::path& folder);

    // Whether the image NAME.bmp may be written from the picture for the model: "" when it may
    // (no image of that name, one written from the same picture, one of the same model, one whose
    // picture is gone, or one of the same bytes), else the message that names both pictures.
    std::string Clash(const std::string& sImage, const std::filesystem::path& picture,
                      const std::filesystem::path& model, const std::vector<uint8_t>& bytes) const;

    void Set(const std::string& sImage, const std::filesystem::path& picture, const std::filesystem::path& model);

    const std::filesystem::path& Path() const { return m_Path; }
    std::vector<uint8_t> Bytes() const;

private:
    std::filesystem::path m_Folder;
    std::filesystem::path m_Path;
    std::map<std::string, PictureSource> m_Images;
};
