#include "TAV/Core/FileNaming.h"

namespace {

FileNamingListener s_pFileNamingListener = nullptr;
// The reader's own: a message of another thread (a sound or movie being decoded) is not about it.
thread_local const TInstance* s_pInstanceInHand = nullptr;

} // namespace

FileNamingListener SetFileNamingListener(FileNamingListener pListener)
{
    const FileNamingListener pPrevious = s_pFileNamingListener;
    s_pFileNamingListener = pListener;
    return pPrevious;
}

void TellFileNaming(const TFileNaming& naming)
{
    if (s_pFileNamingListener != nullptr)
        s_pFileNamingListener(naming);
}

const TInstance* GetInstanceInHand() { return s_pInstanceInHand; }

TInstanceInHand::TInstanceInHand(const TInstance* pInstance) : m_pPrevious(s_pInstanceInHand)
{
    s_pInstanceInHand = pInstance;
}

TInstanceInHand::~TInstanceInHand() { s_pInstanceInHand = m_pPrevious; }
