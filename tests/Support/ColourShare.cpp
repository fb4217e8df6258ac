// colour-share IMAGE R G B TOLERANCE: prints the percentage of the image's pixels whose red, green
// and blue each lie within TOLERANCE of the colour. End-to-end tests compare screenshots with
// what they should show loosely, where encoding and scaling shift colours a little.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>

int main(int nArgs, char** ppArgs)
{
    if (nArgs != 6) {
        std::fprintf(stderr, "usage: colour-share IMAGE R G B TOLERANCE\n");
        return 2;
    }
    const int aColour[3] = {std::atoi(ppArgs[2]), std::atoi(ppArgs[3]), std::atoi(ppArgs[4])};
    const int nTolerance = std::atoi(ppArgs[5]);
    int nWidth = 0;
    int nHeight = 0;
    int nComponents = 0;
    stbi_uc* pPixels = stbi_load(ppArgs[1], &nWidth, &nHeight, &nComponents, 3);
    if (pPixels == nullptr) {
        std::fprintf(stderr, "%s: %s\n", ppArgs[1], stbi_failure_reason());
        return 1;
    }
    const long nPixels = static_cast<long>(nWidth) * nHeight;
    long nNear = 0;
    for (long i = 0; i < nPixels; ++i) {
        bool bNear = true;
        for (int c = 0; c < 3; ++c)
            bNear = bNear && std::abs(pPixels[i * 3 + c] - aColour[c]) <= nTolerance;
        nNear += bNear ? 1 : 0;
    }
    stbi_image_free(pPixels);
    std::printf("%ld\n", nPixels > 0 ? nNear * 100 / nPixels : 0);
    return 0;
}
