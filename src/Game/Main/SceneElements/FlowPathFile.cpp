#include "Game/Main/SceneElements/FlowPathFile.h"

#include "Game/Engine/Scene/Bezier.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/PathResolver.h"

#include <cstring>

std::unique_ptr<TBezier> ReadFlowPathFile(const char* pFilename)
{
    // A name never set was named as its package loaded.
    if (strcmp(pFilename, "notset") == 0 || *pFilename == '\0')
        return nullptr;
    auto pBezier = std::make_unique<TBezier>();
    const bool bLoaded = pBezier->Load(TFixedString<256>(GetDataPath(pFilename)));
    if (!TAV_ASSERT_MSG(bLoaded != false, FormatAssertMessage("The path file \"%s\" cannot be read", pFilename)))
        return nullptr;
    return pBezier;
}
