/*
 * Builds a small sound world out of plain text and tones: files go onto the test drive, and a
 * package text is read back through the XML archive. The element builders only return strings,
 * which a test joins in the order it wants and hands to Load. Tones must be written before Load,
 * since the tests expect samples to be ready once it returns. Ref formats the ids of definitions
 * and references alike.
 */
#include "SoundObjectsFixture.h"

#include "OggWriter.h"
#include "TAV/Xml/XmlArchive.h"

#include <cstdio>

// The length follows from nFrames / nRate: 2205 frames at 22050 Hz last 0.1 s.
void SoundObjectsTest::WriteTone(const std::string& sName, int nChannels, int nRate, int nFrames, double dHz)
{
    std::vector<int16_t> frames = SoundTools::SineFrames(nChannels, nRate, nFrames, dHz, 0.5);
    m_Drive.WriteFile("Data/Sound/" + sName, SoundTools::EncodeOggVorbis(frames, nChannels, nRate));
}

void SoundObjectsTest::Load(const std::string& sElements, const std::string& sManagerProperties)
{
    // The manager's id is spelled out here and must stay equal to ID_MGR, to which the builders'
    // references point.
    m_Drive.WriteFile("Data/Sound.xmp", "<tavPackage ContextMask='1'>\n<TSoundMgrXBox ID='$00000100'>" +
                                            sManagerProperties + "</TSoundMgrXBox>\n" + sElements +
                                            "</tavPackage>\n");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Sound.xmp", ELoadMode::LOAD_AUTO);
}

std::string SoundObjectsTest::Ref(uint32_t nId)
{
    // "$", eight digits and the terminator need 10 bytes; 0x120 becomes "$00000120".
    char sText[16];
    std::snprintf(sText, sizeof(sText), "$%08X", nId);
    return sText;
}

std::string SoundObjectsTest::Group(uint32_t nId, const std::string& sVolume)
{
    // An empty volume omits the element, so the group keeps its default of 0.
    std::string sVolumeElement = sVolume.empty() ? "" : "<Volume>" + sVolume + "</Volume>";
    return "<TSoundGroup ID='" + Ref(nId) + "'>" + sVolumeElement + "<SoundMgr>REF:" + Ref(ID_MGR) +
           "</SoundMgr></TSoundGroup>\n";
}

std::string SoundObjectsTest::Sample(uint32_t nId, const std::string& sFile, bool bLooping, bool b3D, bool bStreamed,
                                     const std::string& sMoreProperties)
{
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    return "<TSoundSample ID='" + Ref(nId) + "'><FileName>" + sFile + "</FileName><Looping>" + flag(bLooping) +
           "</Looping><Is3D>" + flag(b3D) + "</Is3D><PlaybackType>" +
           (bStreamed ? "SOUND_PLAYBACKMODE_STREAMED" : "SOUND_PLAYBACKMODE_NORMAL") + "</PlaybackType>" +
           sMoreProperties + "<SoundMgr>REF:" + Ref(ID_MGR) + "</SoundMgr></TSoundSample>\n";
}

std::string SoundObjectsTest::Template(uint32_t nId, uint32_t nSample, const std::string& sVolume,
                                       const std::vector<uint32_t>& groups, int nPriority)
{
    std::string sText = "<TSoundSourceTemplate ID='" + Ref(nId) + "'><Volume>" + sVolume + "</Volume><Priority>" +
                        std::to_string(nPriority) + "</Priority><SoundMgr>REF:" + Ref(ID_MGR) + "</SoundMgr>";
    if (nSample != 0)
        sText += "<Sample>REF:" + Ref(nSample) + "</Sample>";
    // Written even without groups, so the package always holds a list.
    sText += "<SoundGroupList>";
    for (uint32_t nGroup : groups)
        sText += "<Group>REF:" + Ref(nGroup) + "</Group>";
    return sText + "</SoundGroupList></TSoundSourceTemplate>\n";
}

std::string SoundObjectsTest::Listener(uint32_t nId)
{
    return "<TSoundListener ID='" + Ref(nId) + "'><SoundMgr>REF:" + Ref(ID_MGR) + "</SoundMgr></TSoundListener>\n";
}

std::string SoundObjectsTest::Source(uint32_t nId, uint32_t nTemplate, uint32_t nListener)
{
    std::string sText = "<TSoundSource ID='" + Ref(nId) + "'>";
    if (nTemplate != 0)
        sText += "<SSTemplate>REF:" + Ref(nTemplate) + "</SSTemplate>";
    if (nListener != 0)
        sText += "<Listener>REF:" + Ref(nListener) + "</Listener>";
    return sText + "</TSoundSource>\n";
}

AudioKit::Channel SoundObjectsTest::ChannelOf(int hChannel)
{
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    AudioKit::Channel channel;
    EXPECT_TRUE(AudioKit::GetChannel(hChannel, channel)) << "handle " << hChannel;
    return channel;
}
