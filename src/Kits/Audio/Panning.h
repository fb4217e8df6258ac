#pragma once
// Where a voice is heard: the stereo gains of a 2-D voice from its pan, and of a 3-D voice from
// its position as heard by the nearest listener.
#include "Kits/Audio/AudioTypes.h"

#include <array>
#include <span>

namespace AudioKit {

struct StereoGains {
    float fLeft = 1.0f;
    float fRight = 1.0f;
};

// The ear of 3-D sound. The listener's right is forward x top (right-handed coordinates).
struct Listener {
    AudioVector position;
    AudioVector forward{0.0f, 0.0f, 1.0f};
    AudioVector top{0.0f, 1.0f, 0.0f};
};

// The listeners as the kit holds them, with the one that calls address now.
struct ListenerSelection {
    static constexpr int MAX_LISTENERS = 4;
    int nSelected = 0;
    int nCount = 1;
    std::array<Listener, MAX_LISTENERS> listeners{};
};

// Balance from -1 (left only) through 0 (both sides at full gain) to 1 (right only).
StereoGains BalanceGains(float fBalance);

// Pan 0..255 (clamped), 128 the centre: the left side fades out as the pan goes right and the
// right side as it goes left.
StereoGains PanGains(int nPan);

// A 3-D voice at a position, heard by the nearest of the listeners: full gain within the minimum
// distance, then falling as minimum / distance down to its value at the maximum distance;
// balanced by the direction of the voice across the listener's right.
StereoGains SpatialGains(std::span<const Listener> listeners, const AudioVector& position, float fMinDistance,
                         float fMaxDistance);

} // namespace AudioKit
