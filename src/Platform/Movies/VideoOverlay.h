#pragma once
// The console's video overlay: pictures in packed 4:2:2 (YUY2: luma 0, U, luma 1, V per two
// pixels) shown stretched over the screen, apart from what the device draws. Here the overlay
// draws into the back buffer and shows the frame itself, as the console's overlay needed no
// present. Without an open display the pictures live in memory only and nothing is shown.
#include <cstdint>

namespace Platform {

struct VideoTexture;

struct VideoRect {
    int32_t nLeft, nTop, nRight, nBottom;
};

// A black picture of an even width and a height up to MOVIE_MAX_SIZE; NULL for another size.
VideoTexture* VideoTextureCreate(uint32_t nWidth, uint32_t nHeight);
void VideoTextureRelease(VideoTexture* pTexture);
// The picture's memory, rows top first, nPitch bytes apart; it stays at this address until the
// texture is released. The unlock hands the picture to the GPU.
uint8_t* VideoTextureLock(VideoTexture* pTexture, uint32_t& nPitch);
void VideoTextureUnlock(VideoTexture* pTexture);

void OverlayEnable(bool bEnable);
// While enabled: the source part of the texture, stretched over the destination part of the
// screen, point sampled, and the frame shown.
void OverlayUpdate(const VideoTexture* pTexture, const VideoRect& source, const VideoRect& destination);
// The whole texture stretched over the whole back buffer, point sampled; nothing is shown.
void VideoTextureCopyToBackBuffer(const VideoTexture* pTexture);

} // namespace Platform
