/*
 * Runs the image decoder over a table of cases with checks that record a failure and go on, so one
 * run shows every case that goes wrong.
 */
#include "Support/RefusedImages.h"

#include "Platform/Textures/ImageFile.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

void ExpectRefusedImages(std::span<const RefusedImage> cases, ReasonPlace ePlace)
{
    for (const RefusedImage& c : cases) {
        SCOPED_TRACE(c.pName);
        Platform::DecodedImage image;
        std::string sError;
        EXPECT_FALSE(Platform::DecodeImageFile(c.file, image, sError));
        // A missing reason gives npos, which fails either check below.
        const size_t nAt = sError.find(c.pReason);
        if (ePlace == ReasonPlace::AT_START)
            EXPECT_EQ(0u, nAt) << sError;
        else
            EXPECT_NE(std::string::npos, nAt) << sError;
        EXPECT_TRUE(image.rgba.empty());
    }
}

} // namespace TestSupport
