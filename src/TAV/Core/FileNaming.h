#pragma once
// Where the packages name their data files, for a program that lays each message about a file at
// the package line that named it (the game and the package tool keep them: PackageLineOfFile.h).
// The package reader tells a listener, when one is installed, of every file path it reads: the
// path, the package, the line of the value and the instance whose property it is. Meanwhile it
// holds out the instance it is reading, initialising or checking, for the messages printed while
// it has that instance in hand.
#include <cstdint>
#include <string_view>

class TInstance;

struct TFileNaming {
    std::string_view sPath; // as the package gives it, without the white space around it
    const char* pPackage;
    uint32_t nLine;
    const TInstance* pInstance;
};

using FileNamingListener = void (*)(const TFileNaming& naming);

// Installs the listener (nullptr removes it) and answers the previous one.
FileNamingListener SetFileNamingListener(FileNamingListener pListener);
void TellFileNaming(const TFileNaming& naming);

// The instance that a package reader has in hand; NULL outside the reader's passes, and on any
// thread but the reader's. A package
// loaded while an instance of another initialises (a level's, inside the game package's load)
// has its own instances in hand until it is done, and then the outer one's again.
const TInstance* GetInstanceInHand();

// The instance in hand for the scope of the object.
class TInstanceInHand {
public:
    explicit TInstanceInHand(const TInstance* pInstance);
    ~TInstanceInHand();
    TInstanceInHand(const TInstanceInHand&) = delete;
    TInstanceInHand& operator=(const TInstanceInHand&) = delete;

private:
    const TInstance* m_pPrevious;
};
