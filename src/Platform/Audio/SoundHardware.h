#pragma once
// What the system has to play sound on, looked at before the sound library is started: on a
// machine without any, the library's drivers each try in turn and print their own failures on
// the terminal, where one line that sound is off says all there is to say.
#include <string>

namespace Platform {

// Where the system shows its sound hardware and sound servers.
struct SoundPlaces {
    std::string sCardList;      // the kernel's list of sound cards
    std::string sOssDevice;     // the old sound device node
    std::string sServerSockets; // sockets of sound servers, separated by ':'
    bool bServerNamed = false;  // a sound server named by the environment, perhaps on another host
};

// The places of this machine: the kernel's lists, and the servers' sockets in the user's runtime
// folder and the system's.
SoundPlaces SystemSoundPlaces();

// True when a sound card is listed, the old device node exists, a server is named, or one of the
// sockets exists. A card list that cannot be read lists no card.
bool HasSoundOutput(const SoundPlaces& places);

} // namespace Platform
