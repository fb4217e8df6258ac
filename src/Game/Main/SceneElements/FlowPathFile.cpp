#include "Game/Main/SceneElements/FlowPathFile.h"

#include "Game/Engine/Scene/Bezier.h"
#include "Kits/RenderWare/RwFile.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/PathResolver.h"

#include <cstring>

std::unique_ptr<TBezier> ReadFlowPathFile(const char* pFilename, bool bPropertiesRead)
{
    // A name never set was named as its package loaded.
    if (strcmp(pFilename, "notset") == 0 || *pFilename == '\0')
        return nullptr;
    // A file that a package named and that is not there was named at its package line: opening
    // it would only say so again.
    if (bPropertiesRead && !rwfexist(GetDataPath(pFilename)))
        return nullptr;
    auto pBezier = std::make_unique<TBezier>();
    const bool bLoaded = pBezier->Load(TFixedString<256>(GetDataPath(pFilename)));
    if (bLoaded)
        return pBezier;
    // A damaged file that a package named was told of by the curve's reader, at that line.
    if (!bPropertiesRead)
        TAV_ASSERT_MSG(bLoaded != false, FormatAssertMessage("The path file \"%s\" cannot be read", pFilename));
    return nullptr;
}
