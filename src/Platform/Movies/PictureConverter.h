#pragma once
// The movie decoder's picture conversion: a decoded picture of any layout, size and colours
// becomes the picture the overlay shows, packed 4:2:2 (YUY2) in studio-range BT.601 at the
// movie's size, turned as the stream's display matrix asks (a phone held upright stores its
// pictures on their side). An odd width is widened by one, as packed 4:2:2 holds pixel pairs.
#include <cstdint>

struct AVFrame;
struct AVStream;
struct SwsContext;

namespace Platform {

// The turn a stream's display matrix asks for, in whole degrees anticlockwise between 0 and 359;
// 0 without one.
int DisplayRotation(const AVStream& stream);

class PictureConverter {
public:
    // Pictures stored nStoredWidth x nStoredHeight, shown turned nTurn degrees anticlockwise:
    // 0, 90, 180 or 270.
    PictureConverter(uint32_t nStoredWidth, uint32_t nStoredHeight, int nTurn);
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // The picture as shown; the width even.
    uint32_t Width() const { return m_nWidth; }
    uint32_t Height() const { return m_nHeight; }

    // Writes the picture into pOut, Width() x Height() x 2 bytes, rows without padding; false,
    // with pOut untouched, when the picture cannot be converted.
    bool Convert(const AVFrame& picture, uint8_t* pOut);

private:
    // What the colour scaler was made for.
    struct Source {
        int nWidth = 0;
        int nHeight = 0;
        int nFormat = -1;
        int nMatrix = 0;
        bool bFullRange = false;
        bool operator==(const Source&) const = default;
    };

    bool PrepareColours(const AVFrame& picture);
    AVFrame* Frame(AVFrame*& pFrame, int nFormat, int nWidth, int nHeight);
    void Turn(const AVFrame& stored, AVFrame& turned) const;

    uint32_t m_nStoredWidth;
    uint32_t m_nStoredHeight;
    int m_nTurn;
    uint32_t m_nWidth;
    uint32_t m_nHeight;
    SwsContext* m_pColours = nullptr; // the decoded picture into the overlay's colours
    Source m_Source;
    SwsContext* m_pPacker = nullptr;  // a turned picture into packed 4:2:2
    AVFrame* m_pColoured = nullptr;   // the colour scaler's output: padded rows, packed 4:2:2 or,
                                      // for a turn, planes at the stored size
    AVFrame* m_pTurned = nullptr;
    AVFrame* m_pPacked = nullptr;     // the packer's output: padded rows
};

} // namespace Platform
