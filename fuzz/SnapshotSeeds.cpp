// Writes the snapshot restore's seeds: for each package given, a full snapshot of the world it
// loads, and the same snapshot cut short in the middle; then snapshots in which a container lists
// itself, or the container above it, and which end too early.
// Usage: fuzz_snapshot_seeds OUTPUT_FOLDER PACKAGE...
#include "FuzzWorld.h"
#include "ListCycleSnapshot.h"

#include "Game/Engine/ActorSystem/ActivityContainer.h"

#include "TAV/Core/Garbage.h"
#include "TAV/Core/SnapshotWriter.h"
#include "TAV/Xml/XmlArchive.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool WriteSeed(const std::filesystem::path& path, const uint8_t* pData, size_t nSize)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    return static_cast<bool>(file);
}

// Top lists Middle, Middle lists Leaf; the seed makes Top list itself, or Middle list Top.
bool WriteCycleSeed(const std::filesystem::path& path, bool bRing)
{
    Fuzz::TWorld world;
    auto* pTop = static_cast<TActivityContainer*>(TActivityContainer::GetFactory()->CreateInstance(0));
    auto* pMiddle = static_cast<TActivityContainer*>(TActivityContainer::GetFactory()->CreateInstance(0));
    auto* pLeaf = static_cast<TActivityContainer*>(TActivityContainer::GetFactory()->CreateInstance(0));
    pTop->SetName("Top.Seed");
    pMiddle->SetName("Middle.Seed");
    pLeaf->SetName("Leaf.Seed");
    pTop->AddSubActivity(pMiddle);
    pMiddle->AddSubActivity(pLeaf);
    std::vector<uint8_t> aBuffer(1 << 16);
    TSnapshotWriter writer(aBuffer);
    if (!writer.Save(ALL_CONTEXTS, nullptr))
        return false;
    aBuffer.resize(writer.GetSize());
    const bool bDamaged = bRing ? Fuzz::RelistAndCut(aBuffer, pTop, pMiddle, pLeaf, pTop)
                                : Fuzz::RelistAndCut(aBuffer, nullptr, pTop, pMiddle, pTop);
    return bDamaged && WriteSeed(path, aBuffer.data(), aBuffer.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER PACKAGE...\n", argv[0]);
        return 2;
    }
    Fuzz::InitializeWorld();
    const std::filesystem::path output(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path package(argv[i]);
        Fuzz::TWorld world;
        std::ifstream file(package, std::ios::binary);
        const std::string sText{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        Fuzz::TBytesInputStream stream(reinterpret_cast<const uint8_t*>(sText.data()), sText.size(), argv[i]);
        TXmlArchive archive;
        archive.Load(&stream, ELoadMode::LOAD_AUTO);
        TerminateGarbage();

        std::vector<uint8_t> aBuffer(1 << 20);
        TSnapshotWriter writer(aBuffer);
        if (!writer.Save(ALL_CONTEXTS, nullptr)) {
            std::fprintf(stderr, "%s: the snapshot failed\n", argv[i]);
            return 1;
        }
        const std::string sStem = package.stem().string();
        if (!WriteSeed(output / (sStem + ".snap"), aBuffer.data(), writer.GetSize()) ||
            !WriteSeed(output / (sStem + "-cut.snap"), aBuffer.data(), writer.GetSize() / 2)) {
            std::fprintf(stderr, "%s: cannot write the seeds\n", argv[1]);
            return 1;
        }
    }
    if (!WriteCycleSeed(output / "container-lists-itself.snap", false) ||
        !WriteCycleSeed(output / "container-ring.snap", true)) {
        std::fprintf(stderr, "%s: cannot write the cycle seeds\n", argv[1]);
        return 1;
    }
    return 0;
}
