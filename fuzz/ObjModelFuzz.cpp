// Fuzz target of the model writer's reading of Wavefront sources: the input is an OBJ file,
// followed by the files it may name, each after a line "%%FILE NAME" (a material file, or a
// picture). They are written into a folder of the target's own, beside a small picture "wood.bmp",
// and the model is built and written as a clump in memory. No input may crash or leak.
#include "BmpWriter.h"
#include "ClumpWriter.h"
#include "ModelBuild.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Platform/System/DebugOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

std::filesystem::path g_Folder;

void Quiet(RwDebugType, const char*) {}
void QuietOutput(const char*) {}

void WriteFile(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A name that stays in the folder: letters, digits, spaces, dots, dashes and underscores, not
// leading with a dot.
bool IsFolderName(std::string_view sName)
{
    if (sName.empty() || sName.size() > 64 || sName.front() == '.')
        return false;
    for (char c : sName)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '.' && c != '-' && c != '_')
            return false;
    return true;
}

// Writes the OBJ text as model.obj and each "%%FILE NAME" section as NAME.
void WriteSources(std::string_view input)
{
    constexpr std::string_view MARK = "\n%%FILE ";
    std::string sName = "model.obj";
    for (;;) {
        const size_t nMark = input.find(MARK);
        if (IsFolderName(sName))
            WriteFile(g_Folder / sName, input.substr(0, nMark));
        if (nMark == std::string_view::npos)
            return;
        input.remove_prefix(nMark + MARK.size());
        const size_t nEnd = input.find('\n');
        sName = std::string(input.substr(0, nEnd));
        if (!sName.empty() && sName.back() == '\r')
            sName.pop_back();
        input.remove_prefix(nEnd == std::string_view::npos ? input.size() : nEnd + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RwEngineInit(nullptr, 0, 0);
    Platform::SetDebugOutputHook(QuietOutput);
    char sTemplate[] = "/tmp/fuzz_obj_model.XXXXXX";
    if (mkdtemp(sTemplate) == nullptr)
        std::abort();
    g_Folder = sTemplate;
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(g_Folder, error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    RwDebugHandler pPrevious = RwDebugSetHandler(Quiet);
    std::error_code error;
    std::filesystem::remove_all(g_Folder, error);
    std::filesystem::create_directories(g_Folder, error);
    const std::vector<uint8_t> wood = BmpFileBytes(2, 2, std::vector<uint8_t>(16, 200));
    WriteFile(g_Folder / "wood.bmp", std::string_view(reinterpret_cast<const char*>(wood.data()), wood.size()));
    WriteSources(std::string_view(reinterpret_cast<const char*>(pData), nSize));
    {
        BuiltModel model;
        std::string sError;
        if (BuildModel((g_Folder / "model.obj").string(), {}, TexCoords::EveryGeometry, model, sError)) {
            ChunkWriter writer;
            WriteClump(writer, model.pClump, ModelWriteOptions(model));
        }
    }
    RwDebugSetHandler(pPrevious);
    return 0;
}
