#pragma once
// Helpers of the animation tests: the engine initialised with the animation plug-ins attached,
// animations built from a table of keys, and animation chunks written and read back.
#include "AnimationWriter.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwPluginStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// One key of one node: a rotation of the angle (degrees) about the axis and a translation.
using NodeKey = JointKey;

struct AnimationDeleter {
    void operator()(RtAnimAnimation* pAnimation) const { RtAnimAnimationDestroy(pAnimation); }
};
using AnimationPtr = std::unique_ptr<RtAnimAnimation, AnimationDeleter>;

class AnimationPlugins : public PluginsOpen {
protected:
    void SetUp() override
    {
        PluginsOpen::SetUp();
        ASSERT_TRUE(RpHAnimPluginAttach());
        ASSERT_TRUE(RpSkinPluginAttach());
        ASSERT_TRUE(RpUserDataPluginAttach());
    }
};

// The keys in the table's order, each linked to the key before it of its node; the table must
// begin with one key per node at time 0.
inline AnimationPtr MakeAnimation(const std::vector<NodeKey>& keys, float fDuration)
{
    return AnimationPtr(CreateJointAnimation(keys, fDuration));
}

inline std::vector<uint8_t> AnimationBytes(const RtAnimAnimation* pAnimation)
{
    ChunkWriter writer;
    WriteAnimation(writer, pAnimation);
    return writer.Data();
}

inline AnimationPtr ReadAnimationBytes(const std::vector<uint8_t>& bytes)
{
    MemoryStream stream(bytes);
    if (!RwStreamFindChunk(stream, rwID_ANIMANIMATION, nullptr, nullptr))
        return nullptr;
    RwStreamChunkScope chunk(stream);
    return AnimationPtr(RtAnimAnimationStreamRead(stream));
}
