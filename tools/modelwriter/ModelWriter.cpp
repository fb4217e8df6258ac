/*
 * Turns an OBJ file into a model file plus one BMP image per texture in a shared image folder.
 * WriteModelFiles builds the model and serializes its clump in memory, then takes the folder's
 * lock, compares the pictures with the folder's record and queues all output in one FileCommit.
 * The files go to Write together at the end, after the last picture has passed its clash test.
 */
#include "ModelWriter.h"

#include "BmpWriter.h"
#include "ClumpWriter.h"
#include "FileCommit.h"
#include "ModelBuild.h"
#include "PictureRecord.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

// A model written into a folder named "HUD" is one of the head-up display's.
bool IsHudModel(const std::filesystem::path& model)
{
    for (const std::filesystem::path& part : model.parent_path()) {
        std::string sPart = part.string();
        std::transform(sPart.begin(), sPart.end(), sPart.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (sPart == "HUD")
            return true;
    }
    return false;
}

// The head-up display draws one material a model part: a part of more is named.
void WarnOfHudMaterials(const ModelFiles& files, const BuiltModel& model, std::vector<std::string>& warnings)
{
    for (const RpAtomic* pAtomic : model.pClump->atomics) {
        const int32_t nMaterials = RpGeometryGetNumMaterials(pAtomic->geometry);
        if (nMaterials > 1) {
            warnings.push_back(files.sObjPath + ": a model of the head-up display (" + files.sModelPath +
                               ") has a part of " + std::to_string(nMaterials) +
                               " materials; the display draws one material a part: give the part's faces one");
            // One warning for the model is enough, so the search ends at the first such part.
            return;
        }
    }
}

// The weak form accepts a path whose last parts do not exist yet, as with a model still to be
// written. If resolving fails, the path is used as given.
std::filesystem::path Canonical(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical;
}

} // namespace

bool WriteModelFiles(const ModelFiles& files, std::vector<std::string>& warnings, std::string& sError)
{
    BuiltModel model;
    const bool bBuilt = BuildModel(files.sObjPath, files.textureFolders, TexCoords::EveryGeometry, model, sError);
    // The warnings are passed on before the result is tested, so they reach the caller even when
    // the build fails.
    warnings.insert(warnings.end(), model.warnings.begin(), model.warnings.end());
    if (!bBuilt)
        return false;
    if (IsHudModel(Canonical(files.sModelPath)))
        WarnOfHudMaterials(files, model, warnings);
    ChunkWriter clump;
    if (!WriteClump(clump, model.pClump, ModelWriteOptions(model))) {
        sError = files.sModelPath + ": the clump does not write";
        return false;
    }
    std::error_code error;
    // With the error argument a missing folder gives false instead of an exception.
    if (!std::filesystem::is_directory(files.sImageFolder, error)) {
        sError = files.sImageFolder + ": no such folder for the model's images";
        return false;
    }
    // Model writers that run side by side write into the image folder one after the other.
    const PictureFolderLock lock(files.sImageFolder);
    // Made after the lock and used until the commit with the lock still held, so another model
    // writer cannot change the folder's pictures in between.
    PictureRecord record(files.sImageFolder);
    const std::filesystem::path modelSource = Canonical(files.sObjPath);
    FileCommit commit;
    for (const RwTexture* pTexture : model.pDict->textures) {
        const std::string sImage = std::string(pTexture->name) + ".bmp";
        const std::filesystem::path image = std::filesystem::path(files.sImageFolder) / sImage;
        const std::filesystem::path picture = Canonical(model.textureFiles.at(pTexture->name));
        // The source picture may itself be the image in the folder; it is then left alone and not
        // recorded. If the image does not exist yet, the result is false and it gets written.
        if (std::filesystem::equivalent(picture, image, error))
            continue;
        const RwImage& pixels = *pTexture->image;
        std::vector<uint8_t> bytes =
            BmpFileBytes(static_cast<uint32_t>(pixels.width), static_cast<uint32_t>(pixels.height), pixels.pixels);
        // The clash test has to come before Set, which enters this model's own claim, and before
        // the bytes are moved into the commit.
        if (std::string sClash = record.Clash(sImage, picture, modelSource, bytes); !sClash.empty()) {
            sError = sClash;
            return false;
        }
        record.Set(sImage, picture, modelSource);
        commit.Add(image, std::move(bytes));
    }
    commit.Add(files.sModelPath, clump.Data());
    // The record's bytes are taken after the loop, so they include all the pictures set there.
    commit.Add(record.Path(), record.Bytes());
    return commit.Write(sError);
}
