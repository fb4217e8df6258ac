// The value classes as property values: their texts in packages, and their bytes in snapshots.
#include "TAV/Core/Color.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/SnapshotReader.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Core/SnapshotWriter.h"
#include "TAV/Core/Vector3.h"
#include "TAV/Design/NamedValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::MemoryArchiveReader;
using TestSupport::MemoryArchiveWriter;

TEST(ValueClassText, VectorsColoursAndMatricesWriteAndReadTheirTexts)
{
    // Sixteen bytes are four floats with no padding, which the snapshot test below relies on for
    // its sizes and offsets.
    static_assert(sizeof(TColor) == 16 && std::is_trivially_default_constructible_v<TColor>);
    const TVector3 vDirection(1, 2.5f, -3);
    const TColor tint(0.5f, 0.25f, 0, 1);
    TMatrix transform;
    ArchiveNode written;
    MemoryArchiveWriter writer(written);
    WriteNamedValue(&writer, "Direction", vDirection);
    WriteNamedValue(&writer, "Tint", tint);
    WriteNamedValue(&writer, "Identity", transform);
    // The identity is written before this move, so one matrix gives both forms: the single word,
    // then position and rotation.
    transform.Translate(TVector3(1, 2, 3));
    WriteNamedValue(&writer, "Moved", transform);
    EXPECT_EQ("Direction=1  2.5  -3\n"
              "Tint=50% 25% 0% 100%\n"
              "Identity=identity\n"
              "Moved=pos 1m 2m 3m  rot 0  0  0\n",
              written.Text());

    // A colour without alpha is opaque.
    const ArchiveNode source = ArchiveNode::Group("", {
        ArchiveNode::Value("Direction", "4 5 6"),
        ArchiveNode::Value("Tint", "30 60 90"),
        ArchiveNode::Value("Moved", "identity"),
    });
    MemoryArchiveReader reader(source);
    TVector3 vRead = TVector3::Zero;
    // Alpha starts at 0, so the 1 expected below has to come from reading a text that names three
    // components.
    TColor colorRead(0, 0, 0, 0);
    EXPECT_TRUE(ReadNamedValue(&reader, "Direction", vRead));
    EXPECT_TRUE(ReadNamedValue(&reader, "Tint", colorRead));
    // The matrix still holds the move by 1, 2, 3 from above, so reading "identity" has to clear
    // the position and set the flag again.
    EXPECT_TRUE(ReadNamedValue(&reader, "Moved", transform));
    EXPECT_TRUE(reader.m_Errors.empty());
    EXPECT_EQ(6.0f, vRead.z);
    // The percent sign may be missing: a plain 30 is read as 30 percent, 0.3.
    EXPECT_FLOAT_EQ(0.3f, colorRead.red);
    EXPECT_FLOAT_EQ(0.9f, colorRead.blue);
    EXPECT_EQ(1.0f, colorRead.alpha);
    EXPECT_NE(0u, transform.flags & rwMATRIXINTERNALIDENTITY);
    EXPECT_EQ(0.0f, transform.pos.x);
}

// A vector is its 12 bytes and a colour its 16, in component order.
TEST(ValueClassText, SnapshotsHoldTheComponentsAsTheyAre)
{
    // The buffer is larger than needed, so the size checked below is what was written and not the
    // capacity.
    std::vector<uint8_t> buffer(64);
    TSnapshotWriter writer(buffer);
    SnapshotWrite(&writer, TVector3(1, 2, 3));
    SnapshotWrite(&writer, TColor(0.25f, 0.5f, 0.75f, 1));
    // 12 bytes of vector and 16 of colour, with nothing between or around them.
    ASSERT_EQ(28u, writer.GetSize());
    const float fGreen = 0.5f;
    // The colour starts at byte 12 and red takes four bytes, so green lies at byte 16.
    EXPECT_EQ(0, std::memcmp(&buffer[16], &fGreen, sizeof(fGreen)));

    // The reader gets just the 28 written bytes. Nothing in them names a type, so the reads must
    // follow the order of the writes.
    TSnapshotReader reader(std::span(buffer.data(), writer.GetSize()));
    TVector3 v = TVector3::Zero;
    TColor color(0, 0, 0, 0);
    SnapshotRead(&reader, v);
    SnapshotRead(&reader, color);
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(3.0f, v.z);
    EXPECT_EQ(0.25f, color.red);
    EXPECT_EQ(1.0f, color.alpha);
}

} // namespace
