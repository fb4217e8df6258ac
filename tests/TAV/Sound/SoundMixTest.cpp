// What the player hears: a positional source passing the listener from its left to its right,
// mixed by the audio kit on a sound device whose clock the test keeps.
#include "SoundObjectsFixture.h"

#include "Platform/Audio/HeldAudioDevice.h"
#include "TAV/Core/InstanceWalks.h"

namespace {

enum class ESide { NONE, LEFT, RIGHT };

// The side that clearly dominates a stretch of interleaved stereo, if any.
ESide DominantSide(const float* pFrames, size_t nFrames)
{
    double dLeft = 0.0, dRight = 0.0;
    for (size_t i = 0; i < nFrames; ++i) {
        dLeft += pFrames[2 * i] * pFrames[2 * i];
        dRight += pFrames[2 * i + 1] * pFrames[2 * i + 1];
    }
    const double dQuiet = 1e-4 * static_cast<double>(nFrames);
    if (dLeft > dQuiet && dLeft > 4.0 * dRight)
        return ESide::LEFT;
    if (dRight > dQuiet && dRight > 4.0 * dLeft)
        return ESide::RIGHT;
    return ESide::NONE;
}

using SoundMixTest = SoundObjectsTest;

// The listener stands at the origin facing +z with +y up. The engine's frames are right-handed,
// so its right is forward x top, -x: the source passes from +x to -x in front of it.
TEST_F(SoundMixTest, ASourcePassingFromLeftToRightIsHeardLeftThenRight)
{
    std::vector<float> samples;
    {
        Platform::HeldAudioDevice device(48000);
        WriteTone("Hum.ogg", 1, 22050, 22050, 330.0);
        Load(Sample(0x120, "data\\sound\\hum.ogg", true, true, false, "<MinDistance>50</MinDistance>") +
             Template(0x130, 0x120, "1") + Listener(0x140) + Source(0x150, 0x130, 0x140));
        ASSERT_TRUE(AudioKit::IsRunning());
        TMatrix camera;
        Find<TSoundListener>(0x140)->SetOrientation(&camera);

        TSoundSource* pSource = Find<TSoundSource>(0x150);
        const TVector3 start(10.0f, 0.0f, 1.0f);
        pSource->SetPosition(&start);
        pSource->Play();
        for (float fX : {10.0f, 5.0f, 0.0f, -5.0f, -10.0f}) {
            const TVector3 position(fX, 0.0f, 1.0f);
            pSource->SetPosition(&position);
            const std::vector<float> part = device.Pull(7200); // 0.15 s
            samples.insert(samples.end(), part.begin(), part.end());
        }
        pSource->Stop();
        DestroyInstances(ALL_CONTEXTS); // the kit closes before its device
    }

    constexpr size_t WINDOW = 512;
    size_t nLastLeft = 0, nFirstRight = 0, nLeft = 0, nRight = 0;
    for (size_t nWindow = 0; (nWindow + 1) * WINDOW * 2 <= samples.size(); ++nWindow) {
        ESide eSide = DominantSide(&samples[nWindow * WINDOW * 2], WINDOW);
        if (eSide == ESide::LEFT) {
            ++nLeft;
            nLastLeft = nWindow;
        } else if (eSide == ESide::RIGHT) {
            if (nRight++ == 0)
                nFirstRight = nWindow;
        }
    }
    ASSERT_GT(nLeft, 0u) << samples.size() / 2 << " frames";
    ASSERT_GT(nRight, 0u) << samples.size() / 2 << " frames";
    EXPECT_LT(nLastLeft, nFirstRight);
}

} // namespace
