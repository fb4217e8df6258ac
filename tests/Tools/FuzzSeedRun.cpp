// Runs a fuzz target's entry over its seeds and over damaged copies of them: every shorter
// prefix, every byte inverted, and every aligned word replaced by extreme counts and floats.
// Any crash, leak or sanitizer report fails the run.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

void Run(const std::vector<uint8_t>& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

void RunDamaged(const std::vector<uint8_t>& seed)
{
    Run(seed);
    for (size_t nSize = 0; nSize < seed.size(); ++nSize)
        Run(std::vector<uint8_t>(seed.begin(), seed.begin() + nSize));
    for (size_t i = 0; i < seed.size(); ++i) {
        std::vector<uint8_t> damaged = seed;
        damaged[i] ^= 0xFF;
        Run(damaged);
    }
    const uint32_t words[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x00000001, 0x7FC00000, 0x7F800000, 0xFF800000};
    for (size_t i = 0; i + 4 <= seed.size(); i += 4) {
        for (uint32_t nWord : words) {
            std::vector<uint8_t> damaged = seed;
            std::memcpy(&damaged[i], &nWord, 4);
            Run(damaged);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    int nSeeds = 0;
    for (int iArg = 1; iArg < argc; ++iArg) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[iArg])) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::vector<uint8_t> seed{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            RunDamaged(seed);
            ++nSeeds;
        }
    }
    std::printf("%d seeds and their damaged copies ran\n", nSeeds);
    return nSeeds > 0 ? 0 : 1;
}
