/*
 * Decides from files, socket paths and environment variables whether sound can be played, without
 * opening a device. SystemSoundPlaces gathers the places to look, and HasSoundOutput stops at the
 * first sign of sound it finds in them.
 */
#include "Platform/Audio/SoundHardware.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace Platform {

namespace {

bool Exists(const std::string& sPath)
{
    struct stat info {};
    return !sPath.empty() && stat(sPath.c_str(), &info) == 0;
}

// Each card has a line that starts with its number; a list without cards says so in words.
bool ListsACard(const std::string& sCardList)
{
    std::ifstream list(sCardList);
    for (std::string sLine; std::getline(list, sLine);) {
        // Leading spaces are skipped because card numbers are padded: " 0 [" counts as a card,
        // "--- no soundcards ---" does not.
        size_t nStart = sLine.find_first_not_of(' ');
        if (nStart != std::string::npos && std::isdigit(static_cast<unsigned char>(sLine[nStart])))
            return true;
    }
    return false;
}

bool AnySocketExists(std::string_view sSockets)
{
    while (!sSockets.empty()) {
        size_t nEnd = sSockets.find(':');
        if (Exists(std::string(sSockets.substr(0, nEnd))))
            return true;
        // With no ':' left, substr above took the whole rest and the emptied view ends the loop.
        sSockets = nEnd == std::string_view::npos ? std::string_view() : sSockets.substr(nEnd + 1);
    }
    return false;
}

} // namespace

SoundPlaces SystemSoundPlaces()
{
    SoundPlaces places{"/proc/asound/cards", "/dev/dsp", "/run/pulse/native", false};
    // The user's sockets go ahead of the system's; an empty variable counts as unset, or the paths
    // would start at the root.
    if (const char* pRuntime = std::getenv("XDG_RUNTIME_DIR"); pRuntime != nullptr && *pRuntime != '\0')
        places.sServerSockets = std::string(pRuntime) + "/pulse/native:" + pRuntime + "/pipewire-0:" + places.sServerSockets;
    for (const char* pName : {"PULSE_SERVER", "PIPEWIRE_REMOTE"})
        if (const char* pValue = std::getenv(pName); pValue != nullptr && *pValue != '\0')
            places.bServerNamed = true;
    return places;
}

bool HasSoundOutput(const SoundPlaces& places)
{
    return places.bServerNamed || ListsACard(places.sCardList) || Exists(places.sOssDevice) ||
           AnySocketExists(places.sServerSockets);
}

} // namespace Platform
