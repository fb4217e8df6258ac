/*
 * Prepares the object model once per process, then makes and tears down its global instances
 * around each input. InitializeWorld has to run before the first TWorld, because it registers the
 * classes.
 */
#include "FuzzWorld.h"

#include "Kits/RenderWare/RpHAnimKeyFrame.h"
#include "Kits/RenderWare/RtAnim.h"
#include "Platform/Files/Drive.h"
#include "Platform/System/DebugOutput.h"
#include "Platform/System/Trap.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/GlobalInstance.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/PathResolver.h"

#include <algorithm>
#include <cstring>

namespace Fuzz {

void InitializeWorld(const char* pDriveFolder)
{
    Platform::SetDebugOutputHook([](const char*) {});
    Platform::SetTrapHook([](const char*, const char*) {});
    if (pDriveFolder != nullptr) {
        // Static, because its address is handed over and used after this function returns.
        static TPathResolver s_Resolver;
        Platform::SetDriveFolder(pDriveFolder);
        SetPathResolver(&s_Resolver);
        // Animation assets read keyframes of the hierarchy's scheme, as the game registers it.
        if (RtAnimGetInterpInfo(rpHANIMSTDKEYFRAMETYPEID) == nullptr)
            RtAnimRegisterInterpolationScheme(&RpHAnimKeyFrameSchemeInfo());
    }
    CreateAllFactories();
}

TWorld::TWorld()
{
    g_nCurrentContext = 0;
    CreateGlobalInstances(ALL_CONTEXTS, 0);
    InitializeGlobalInstances(ALL_CONTEXTS, false);
}

TWorld::~TWorld()
{
    // The garbage is emptied before the instances go, and again for what their destruction may
    // leave in it.
    TerminateGarbage();
    DestroyInstances(ALL_CONTEXTS);
    TerminateGarbage();
}

uint32_t TBytesInputStream::Read(void* pBuffer, uint32_t nSize)
{
    // A read beyond the end is cut short: with 3 bytes left, asking for 8 gives 3, then 0.
    const size_t nCount = std::min<size_t>(nSize, m_nLeft);
    std::memcpy(pBuffer, m_pData, nCount);
    m_pData += nCount;
    m_nLeft -= nCount;
    return static_cast<uint32_t>(nCount);
}

} // namespace Fuzz
