/*
 * Checks how a machine is judged to have a sound output, by building in a temporary folder what
 * such a machine would show. A table row says which of the card list, the old device node and a
 * server socket exist, and whether the environment names a server. The test turns the row into
 * places and files, asks the question only once they are there, and compares the answer with the
 * row's last field.
 */
#include "Platform/Audio/SoundHardware.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What the machine shows, in a folder of the test's own.
struct HardwareCase {
    const char* pWhat;
    const char* pCardList;   // the card list's text; NULL: no list
    bool bOssDevice;         // the old device node exists
    const char* pSockets;    // ':'-separated paths, '@' standing for the folder; pExisting exists
    const char* pExisting;
    bool bServerNamed;
    bool bHasSoundOutput;
};

constexpr const char* LISTED_CARD = " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
                                    "                      HDA Intel PCH at 0xf7f10000 irq 32\n";

const HardwareCase s_aCases[] = {
    {"a listed card", LISTED_CARD, false, "", "", false, true},
    {"a list without cards", "--- no soundcards ---\n", false, "", "", false, false},
    {"no list at all", nullptr, false, "", "", false, false},
    {"an empty list", "", false, "", "", false, false},
    {"the old device node", nullptr, true, "", "", false, true},
    {"the second of two sockets", nullptr, false, "@pulse:@pipewire-0", "pipewire-0", false, true},
    {"sockets that do not exist", nullptr, false, "@pulse::@pipewire-0:", "", false, false},
    {"a server named by the environment", "--- no soundcards ---\n", false, "", "", true, true},
};

// GoogleTest finds this by the argument's type and shows the row's description in place of its raw
// bytes.
void PrintTo(const HardwareCase& test, std::ostream* pStream) { *pStream << test.pWhat; }

class SoundHardware : public testing::TestWithParam<HardwareCase> {
protected:
    void SetUp() override
    {
        // The process number keeps test processes running side by side out of each other's folder,
        // which TearDown deletes whole.
        m_Folder = fs::temp_directory_path() / ("dravelin-sound-" + std::to_string(::getpid()));
        fs::create_directories(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    std::string Place(const std::string& sName) const { return (m_Folder / sName).string(); }
    void Make(const std::string& sName, const std::string& sText) const { std::ofstream(Place(sName)) << sText; }

    fs::path m_Folder;
};

TEST_P(SoundHardware, SeesACardADeviceNodeOrAServer)
{
    const HardwareCase& test = GetParam();
    Platform::SoundPlaces places{Place("cards"), Place("dsp"), "", test.bServerNamed};
    if (test.pCardList != nullptr)
        Make("cards", test.pCardList);
    if (test.bOssDevice)
        Make("dsp", "");
    // The path of an empty name ends in a separator, so with the folder /tmp/x the text
    // "@pulse:@pipewire-0" becomes "/tmp/x/pulse:/tmp/x/pipewire-0". Empty entries, as in
    // "@pulse::@pipewire-0:", are passed on as they stand.
    for (const char* p = test.pSockets; *p != '\0'; ++p)
        places.sServerSockets += *p == '@' ? Place("") : std::string(1, *p);
    if (*test.pExisting != '\0')
        Make(test.pExisting, "");
    EXPECT_EQ(Platform::HasSoundOutput(places), test.bHasSoundOutput) << places.sServerSockets;
}

INSTANTIATE_TEST_SUITE_P(Machines, SoundHardware, testing::ValuesIn(s_aCases));

} // namespace
