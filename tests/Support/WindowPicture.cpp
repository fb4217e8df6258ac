// window-picture: what a window on the X display shows, as a player sees it.
//   window-picture resize NAME WIDTH HEIGHT
//       resizes the top-level window named NAME, as a user drags its border.
//   window-picture check NAME SCREENSHOT.png GRAB.png
//       grabs the window's pixels from the X server (what is on the screen, not what the program
//       drew offscreen), saves them as GRAB.png, and checks them against the program's screenshot
//       of the same frame: the picture fills the largest 4:3 rectangle centred in the
//       window, black bars around it, and matches the screenshot scaled to it, cell by cell, with
//       its top-left corner (the head-up display's panel) and no quarter or third gone black.
// Exit status: 0 when done or the picture is right, 1 when it is not (with the reason), 2 for a
// usage error, no display, no such window or an unreadable screenshot.
#include "Support/XTopLevelWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_WRONG = 1;
constexpr int EXIT_USAGE = 2;

// The comparison's grid over the picture, and how far a cell's mean colour may stray.
constexpr int GRID_COLUMNS = 24;
constexpr int GRID_ROWS = 18;
constexpr double CELL_TOLERANCE = 12;
// Cells that may stray further (edges that scaling moves), per hundred.
constexpr int STRAYING_CELLS_PERCENT = 2;
// A pixel darker than this in every channel counts as black.
constexpr int BLACK_LEVEL = 12;

struct Image {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int nX, int nY) const { return rgb.data() + (static_cast<size_t>(nY) * nWidth + nX) * 3; }
};

struct Rect {
    int nLeft, nTop, nWidth, nHeight;
};

// The first top-level window with the name; 0 when there is none.
Window FindWindow(Display* pDisplay, const char* pName)
{
    const std::vector<Window> named = TestSupport::TopLevelWindowsNamed(pDisplay, pName);
    return named.empty() ? 0 : named.front();
}

int Shift(unsigned long nMask)
{
    int nShift = 0;
    while (nMask != 0 && (nMask & 1) == 0) {
        nMask >>= 1;
        ++nShift;
    }
    return nShift;
}

bool Grab(Display* pDisplay, Window window, Image& image)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(pDisplay, window, &attributes))
        return false;
    XImage* pImage = XGetImage(pDisplay, window, 0, 0, static_cast<unsigned>(attributes.width),
                               static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (pImage == nullptr)
        return false;
    image.nWidth = attributes.width;
    image.nHeight = attributes.height;
    image.rgb.resize(static_cast<size_t>(image.nWidth) * image.nHeight * 3);
    const unsigned long aMasks[3] = {pImage->red_mask, pImage->green_mask, pImage->blue_mask};
    for (int nY = 0; nY < image.nHeight; ++nY)
        for (int nX = 0; nX < image.nWidth; ++nX) {
            const unsigned long nPixel = XGetPixel(pImage, nX, nY);
            unsigned char* pOut = image.rgb.data() + (static_cast<size_t>(nY) * image.nWidth + nX) * 3;
            for (int c = 0; c < 3; ++c) {
                const unsigned long nMax = aMasks[c] >> Shift(aMasks[c]);
                pOut[c] = static_cast<unsigned char>(((nPixel & aMasks[c]) >> Shift(aMasks[c])) * 255 / std::max(nMax, 1ul));
            }
        }
    XDestroyImage(pImage);
    return true;
}

// The largest 4:3 rectangle centred in the window, rows from the top.
Rect ScreenRect(int nWidth, int nHeight)
{
    int nRectWidth = nWidth;
    int nRectHeight = nWidth * 3 / 4;
    if (nRectHeight > nHeight) {
        nRectHeight = nHeight;
        nRectWidth = nHeight * 4 / 3;
    }
    return {(nWidth - nRectWidth) / 2, (nHeight - nRectHeight) / 2, nRectWidth, nRectHeight};
}

void MeanColour(const Image& image, int nX0, int nY0, int nX1, int nY1, double aMean[3])
{
    double aSum[3] = {};
    for (int nY = nY0; nY < nY1; ++nY)
        for (int nX = nX0; nX < nX1; ++nX)
            for (int c = 0; c < 3; ++c)
                aSum[c] += image.At(nX, nY)[c];
    const double fCount = std::max(1, (nX1 - nX0) * (nY1 - nY0));
    for (int c = 0; c < 3; ++c)
        aMean[c] = aSum[c] / fCount;
}

bool IsBlack(const unsigned char* p) { return p[0] <= BLACK_LEVEL && p[1] <= BLACK_LEVEL && p[2] <= BLACK_LEVEL; }

// The share of black pixels in a part of the picture, given in fractions of its width and height.
double BlackShare(const Image& image, const Rect& rect, double fLeft, double fTop, double fRight, double fBottom)
{
    const int nX0 = rect.nLeft + static_cast<int>(fLeft * rect.nWidth);
    const int nX1 = rect.nLeft + static_cast<int>(fRight * rect.nWidth);
    const int nY0 = rect.nTop + static_cast<int>(fTop * rect.nHeight);
    const int nY1 = rect.nTop + static_cast<int>(fBottom * rect.nHeight);
    long nBlack = 0;
    for (int nY = nY0; nY < nY1; ++nY)
        for (int nX = nX0; nX < nX1; ++nX)
            nBlack += IsBlack(image.At(nX, nY)) ? 1 : 0;
    return static_cast<double>(nBlack) / std::max(1, (nX1 - nX0) * (nY1 - nY0));
}

// Answers the reason the window's picture is wrong, or an empty text.
std::string Check(const Image& window, const Image& shot)
{
    char sReason[512];
    const Rect rect = ScreenRect(window.nWidth, window.nHeight);
    const Rect whole = {0, 0, shot.nWidth, shot.nHeight};
    // The bars around the rectangle, two pixels clear of its edges, are black.
    long nBar = 0;
    long nBarBlack = 0;
    for (int nY = 0; nY < window.nHeight; ++nY)
        for (int nX = 0; nX < window.nWidth; ++nX) {
            const bool bInside = nX >= rect.nLeft - 2 && nX < rect.nLeft + rect.nWidth + 2 && nY >= rect.nTop - 2 &&
                                 nY < rect.nTop + rect.nHeight + 2;
            if (bInside)
                continue;
            ++nBar;
            nBarBlack += IsBlack(window.At(nX, nY)) ? 1 : 0;
        }
    if (nBar > 0 && nBarBlack * 100 < nBar * 99) {
        std::snprintf(sReason, sizeof(sReason), "only %ld of the %ld pixels around the %d x %d picture are black",
                      nBarBlack, nBar, rect.nWidth, rect.nHeight);
        return sReason;
    }
    // No part of the picture went black that is not black in the screenshot.
    struct Part {
        const char* pName;
        double fLeft, fTop, fRight, fBottom;
    };
    for (const Part& part : {Part{"right quarter", 0.75, 0, 1, 1}, Part{"top third", 0, 0, 1, 1.0 / 3},
                             Part{"top-left quarter", 0, 0, 0.5, 0.5}}) {
        const double fShown = BlackShare(window, rect, part.fLeft, part.fTop, part.fRight, part.fBottom);
        const double fDrawn = BlackShare(shot, whole, part.fLeft, part.fTop, part.fRight, part.fBottom);
        if (fShown > fDrawn + 0.1) {
            std::snprintf(sReason, sizeof(sReason), "the %s of the picture is %.0f%% black in the window, %.0f%% in the screenshot",
                          part.pName, fShown * 100, fDrawn * 100);
            return sReason;
        }
    }
    // Cell by cell, the picture is the screenshot scaled; the head-up display's corner without fail.
    int nStraying = 0;
    std::string sFirst;
    for (int nRow = 0; nRow < GRID_ROWS; ++nRow)
        for (int nColumn = 0; nColumn < GRID_COLUMNS; ++nColumn) {
            double aShown[3];
            double aDrawn[3];
            MeanColour(window, rect.nLeft + nColumn * rect.nWidth / GRID_COLUMNS,
                       rect.nTop + nRow * rect.nHeight / GRID_ROWS, rect.nLeft + (nColumn + 1) * rect.nWidth / GRID_COLUMNS,
                       rect.nTop + (nRow + 1) * rect.nHeight / GRID_ROWS, aShown);
            MeanColour(shot, nColumn * shot.nWidth / GRID_COLUMNS, nRow * shot.nHeight / GRID_ROWS,
                       (nColumn + 1) * shot.nWidth / GRID_COLUMNS, (nRow + 1) * shot.nHeight / GRID_ROWS, aDrawn);
            double fWorst = 0;
            for (int c = 0; c < 3; ++c)
                fWorst = std::max(fWorst, std::abs(aShown[c] - aDrawn[c]));
            if (fWorst <= CELL_TOLERANCE)
                continue;
            ++nStraying;
            std::snprintf(sReason, sizeof(sReason),
                          "cell (%d, %d) of %d x %d shows (%.0f, %.0f, %.0f) where the screenshot has (%.0f, %.0f, %.0f)",
                          nColumn, nRow, GRID_COLUMNS, GRID_ROWS, aShown[0], aShown[1], aShown[2], aDrawn[0], aDrawn[1],
                          aDrawn[2]);
            if (sFirst.empty())
                sFirst = sReason;
            // The head-up display's panel of player 1.
            if (nColumn < GRID_COLUMNS / 4 && nRow < GRID_ROWS / 6)
                return std::string("the top-left corner differs: ") + sReason;
        }
    if (nStraying * 100 > GRID_COLUMNS * GRID_ROWS * STRAYING_CELLS_PERCENT) {
        std::snprintf(sReason, sizeof(sReason), "%d of %d cells differ from the screenshot scaled; the first: ", nStraying,
                      GRID_COLUMNS * GRID_ROWS);
        return sReason + sFirst;
    }
    return {};
}

int Usage()
{
    std::fprintf(stderr, "usage: window-picture resize NAME WIDTH HEIGHT\n"
                         "       window-picture check NAME SCREENSHOT.png GRAB.png\n");
    return EXIT_USAGE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return Usage();
    const std::string sCommand = argv[1];
    if (sCommand != "resize" && sCommand != "check")
        return Usage();
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        std::fprintf(stderr, "window-picture: no X display\n");
        return EXIT_USAGE;
    }
    int nStatus = EXIT_USAGE;
    const Window window = FindWindow(pDisplay, argv[2]);
    if (window == 0) {
        std::fprintf(stderr, "window-picture: no window named %s\n", argv[2]);
    } else if (sCommand == "resize") {
        XResizeWindow(pDisplay, window, static_cast<unsigned>(std::atoi(argv[3])), static_cast<unsigned>(std::atoi(argv[4])));
        XSync(pDisplay, False);
        nStatus = 0;
    } else {
        Image shot;
        int nComponents = 0;
        stbi_uc* pShot = stbi_load(argv[3], &shot.nWidth, &shot.nHeight, &nComponents, 3);
        Image grabbed;
        if (pShot == nullptr) {
            std::fprintf(stderr, "window-picture: %s: %s\n", argv[3], stbi_failure_reason());
        } else if (!Grab(pDisplay, window, grabbed)) {
            std::fprintf(stderr, "window-picture: the window's pixels cannot be read\n");
        } else {
            shot.rgb.assign(pShot, pShot + static_cast<size_t>(shot.nWidth) * shot.nHeight * 3);
            stbi_write_png(argv[4], grabbed.nWidth, grabbed.nHeight, 3, grabbed.rgb.data(), grabbed.nWidth * 3);
            const std::string sReason = Check(grabbed, shot);
            if (sReason.empty()) {
                std::printf("%d x %d: the picture fills its 4:3 rectangle and matches the screenshot\n", grabbed.nWidth,
                            grabbed.nHeight);
                nStatus = 0;
            } else {
                std::printf("%d x %d (%s): %s\n", grabbed.nWidth, grabbed.nHeight, argv[4], sReason.c_str());
                nStatus = EXIT_WRONG;
            }
        }
        stbi_image_free(pShot);
    }
    XCloseDisplay(pDisplay);
    return nStatus;
}
