#pragma once
// Image files the image file decoder must refuse, in a table of cases: each with a reason that its
// message gives, and no pixels left behind.
#include <cstdint>
#include <span>
#include <vector>

namespace TestSupport {

struct RefusedImage {
    const char* pName;
    std::vector<uint8_t> file;
    const char* pReason;
};

// Where the reason stands in the decoder's message.
enum class ReasonPlace { ANYWHERE, AT_START };

void ExpectRefusedImages(std::span<const RefusedImage> cases, ReasonPlace ePlace);

} // namespace TestSupport
