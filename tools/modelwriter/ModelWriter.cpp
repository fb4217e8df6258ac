#include "ModelWriter.h"

#include "BmpWriter.h"
#include "ClumpWriter.h"
#include "ModelBuild.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

bool WriteFile(const std::string& sPath, const std::vector<uint8_t>& data, std::string& sError)
{
    std::FILE* pFile = std::fopen(sPath.c_str(), "wb");
    if (pFile == nullptr) {
        sError = sPath + ": cannot create the file";
        return false;
    }
    const bool bWritten = std::fwrite(data.data(), 1, data.size(), pFile) == data.size();
    if (std::fclose(pFile) != 0 || !bWritten) {
        sError = sPath + ": cannot write the file";
        return false;
    }
    return true;
}

// Written whole under a name of this process's own and then renamed, so that models written side
// by side that share a texture never read or leave half of its image.
bool WriteImage(const std::filesystem::path& path, const RwImage& image, std::string& sError)
{
    const std::string sPart = path.string() + "." + std::to_string(getpid()) + ".part";
    if (!WriteFile(sPart, BmpFileBytes(static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height),
                                       image.pixels),
                   sError))
        return false;
    std::error_code error;
    std::filesystem::rename(sPart, path, error);
    if (error) {
        std::filesystem::remove(sPart, error);
        sError = path.string() + ": cannot write the file";
        return false;
    }
    return true;
}

} // namespace

bool WriteModelFiles(const ModelFiles& files, std::vector<std::string>& warnings, std::string& sError)
{
    BuiltModel model;
    const bool bBuilt = BuildModel(files.sObjPath, files.textureFolders, TexCoords::EveryGeometry, model, sError);
    warnings.insert(warnings.end(), model.warnings.begin(), model.warnings.end());
    if (!bBuilt)
        return false;
    ChunkWriter clump;
    if (!WriteClump(clump, model.pClump, ModelWriteOptions(model))) {
        sError = files.sModelPath + ": the clump does not write";
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(files.sImageFolder, error)) {
        sError = files.sImageFolder + ": no such folder for the model's images";
        return false;
    }
    for (const RwTexture* pTexture : model.pDict->textures) {
        const std::filesystem::path image = std::filesystem::path(files.sImageFolder) / (std::string(pTexture->name) + ".bmp");
        if (std::filesystem::equivalent(model.textureFiles.at(pTexture->name), image, error))
            continue;
        if (!WriteImage(image, *pTexture->image, sError))
            return false;
    }
    return WriteFile(files.sModelPath, clump.Data(), sError);
}
