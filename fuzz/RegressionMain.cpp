// Replays a fuzz target's seeds without libFuzzer: every regular file of the folder, in name
// order, goes once through LLVMFuzzerTestOneInput. A crash or a sanitizer report fails the run.
// Usage: fuzz_<name> SEED_FOLDER
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* pArgc, char*** pArgv);

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> aSeeds;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], error))
        if (entry.is_regular_file())
            aSeeds.push_back(entry.path());
    if (error || aSeeds.empty()) {
        std::fprintf(stderr, "%s: no seeds in %s\n", argv[0], argv[1]);
        return 1;
    }
    std::sort(aSeeds.begin(), aSeeds.end());
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const auto& seed : aSeeds) {
        std::ifstream file(seed, std::ios::binary);
        const std::vector<uint8_t> aBytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "%s\n", seed.filename().c_str());
        LLVMFuzzerTestOneInput(aBytes.data(), aBytes.size());
    }
    std::fprintf(stderr, "%zu seeds replayed\n", aSeeds.size());
    return 0;
}
