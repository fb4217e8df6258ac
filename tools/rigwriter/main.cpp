// rigwriter SOURCE OUTPUT: writes a jointed, skinned model (".rig" into a model file) or an
// animation (".keys" into an animation file) from its text form (see RigSource.h).
#include "AnimationWriter.h"
#include "RigBuild.h"

#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Platform/Files/WholeFileWriter.h"
#include "Platform/System/SizeLimitSignal.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The size test comes first because the unsigned subtraction would wrap round for a text shorter
// than the ending.
bool EndsWith(std::string_view sText, std::string_view sEnd)
{
    return sText.size() >= sEnd.size() && sText.substr(sText.size() - sEnd.size()) == sEnd;
}

// The written chunks, or an empty list with the reason.
std::vector<uint8_t> Write(const std::string& sSource, std::string& sError)
{
    ChunkWriter writer;
    // The ending alone picks the form, and its case counts: "a.RIG" is refused.
    if (EndsWith(sSource, ".rig")) {
        Rig rig;
        // The clump is built only from a rig that read without fault, so sError holds the reason
        // of whichever step failed.
        RpClump* pClump = ReadRig(sSource, rig, sError) ? BuildRigClump(rig, sError) : nullptr;
        if (pClump == nullptr)
            return {};
        const bool bWritten = WriteClump(writer, pClump, AnimatedClumpWriteOptions());
        // Destroyed before the result is looked at, so a failed write frees the clump too.
        RpClumpDestroy(pClump);
        if (!bWritten)
            sError = "the model does not write";
        return bWritten ? writer.Data() : std::vector<uint8_t>{};
    }
    if (EndsWith(sSource, ".keys")) {
        RigKeys keys;
        // Same pattern as for the rig: NULL stands for a failed read or a failed build, with the
        // reason in sError.
        RtAnimAnimation* pAnimation = ReadRigKeys(sSource, keys, sError) ? BuildRigAnimation(keys, sError) : nullptr;
        if (pAnimation == nullptr)
            return {};
        WriteAnimation(writer, pAnimation);
        RtAnimAnimationDestroy(pAnimation);
        return writer.Data();
    }
    sError = "the source is neither a rig (.rig) nor keys (.keys)";
    return {};
}

} // namespace

// Exit status 0 on success, 1 on a failed start, conversion or write, and 2 on wrong arguments.
int main(int nArgs, char** ppArgs)
{
    Platform::KeepSizeLimitFromKilling();
    if (nArgs != 3) {
        std::fprintf(stderr, "usage: rigwriter SOURCE.rig|SOURCE.keys OUTPUT\n");
        return 2;
    }
    // The order matters: the engine starts first, and both plug-ins must be attached before Write
    // builds a clump or an animation.
    if (!RwEngineInit(nullptr, 0, 0) || !RpHAnimPluginAttach() || !RpSkinPluginAttach()) {
        std::fprintf(stderr, "rigwriter: the graphics kit does not start\n");
        return 1;
    }
    std::string sError;
    const std::vector<uint8_t> data = Write(ppArgs[1], sError);
    // The engine can end here because Write has destroyed its kit object; what remains in data is
    // plain bytes.
    RwEngineTerm();
    // An empty list is Write's only sign of failure.
    if (data.empty()) {
        std::fprintf(stderr, "%s\n", sError.c_str());
        return 1;
    }
    // Reached only after the whole conversion has succeeded, so a faulty source does not touch the
    // output file.
    if (!Platform::WriteWholeFile(ppArgs[2], data, sError)) {
        std::fprintf(stderr, "%s\n", sError.c_str());
        return 1;
    }
    return 0;
}
