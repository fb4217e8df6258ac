#include "ModelWriter.h"

#include "ClumpWriter.h"
#include "ModelBuild.h"
#include "TexDictionaryWriter.h"

#include <cstdio>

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

} // namespace

bool WriteModelFiles(const std::string& sObjPath, const std::string& sModelPath, const std::string& sDictionaryPath,
                     const std::vector<std::string>& textureFolders, std::string& sError)
{
    BuiltModel model;
    if (!BuildModel(sObjPath, textureFolders, TexCoords::EveryGeometry, model, sError))
        return false;
    ChunkWriter clump;
    if (!WriteClump(clump, model.pClump, ModelWriteOptions(model))) {
        sError = sModelPath + ": the clump does not write";
        return false;
    }
    ChunkWriter dictionary;
    std::string sTextureError;
    if (!WriteTexDictionary(dictionary, model.pDict, {}, sTextureError)) {
        sError = sDictionaryPath + ": " + sTextureError;
        return false;
    }
    return WriteFile(sModelPath, clump.Data(), sError) && WriteFile(sDictionaryPath, dictionary.Data(), sError);
}
