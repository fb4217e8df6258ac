/*
 * Checks captured debug output: printf-style formatting, no line end added between two calls, and
 * a 600-character text cut to its first 511.
 */
#include "TAV/Core/DebugPrint.h"

#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DebugPrint, FormatsWithoutAddingALineEndAndCutsAt511)
{
    TestSupport::DebugOutputCapture output;
    DebugPrint("\nCollision of Plane with Scenery ( %f, %f )\n", 1.5, -2.0);
    DebugPrint("%s", std::string(600, 'w').c_str());
    EXPECT_EQ("\nCollision of Plane with Scenery ( 1.500000, -2.000000 )\n" + std::string(511, 'w'), output.Text());
}

} // namespace
