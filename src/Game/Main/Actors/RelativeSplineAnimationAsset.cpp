/*
 * Turns a file name into a bezier path held by the asset. The name arrives as a property or from
 * an archive, and Initialize then loads the path once through ReadFlowPathFile. The name must
 * therefore be set before initialisation.
 */
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"

#include "Game/Engine/Scene/Bezier.h"
#include "Game/Main/SceneElements/FlowPathFile.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cstring>
#include <type_traits>

TAV_IMPLEMENT_CLASS(TRelativeSplineAnimationAsset, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TRelativeSplineAnimationAsset, TInstance);

TAV_PROPERTIES(TRelativeSplineAnimationAsset) {
    TAV_REQUIRED_PROPERTY(STRING, "AnimationFilename", GetAnimationFilename, SetAnimationFilename);
}

template <class TArchive>
void TRelativeSplineAnimationAsset::ExchangeProperties(TArchive* pArchive)
{
    // A name from a package goes through the setter: cut short, it could name another file.
    if constexpr (std::is_same_v<TArchive, IArchiveReader>) {
        if (const std::optional<std::string_view> sPath = ReadFilePath(pArchive, "AnimationFilename", EDataFileKind::CURVE))
            SetAnimationFilename(std::string(*sPath).c_str());
    } else {
        // Other archives exchange the member itself, wrapped as a path of the same CURVE kind that
        // the reader asks for.
        ExchangeNamedValue(pArchive, "AnimationFilename", AsFilePath(m_sAnimationFilename, EDataFileKind::CURVE));
    }
}

TRelativeSplineAnimationAsset::TRelativeSplineAnimationAsset() : m_sAnimationFilename("notset") {}
TRelativeSplineAnimationAsset::~TRelativeSplineAnimationAsset() = default;

void TRelativeSplineAnimationAsset::SetAnimationFilename(const char* pFilename)
{
    if (!TAV_ASSERT(pFilename != NULL))
        return;
    const size_t nLength = strlen(pFilename);
    // The bound is exclusive: 255 characters pass, 256 are refused and the old name stays.
    if (!TAV_ASSERT_MSG(nLength < decltype(m_sAnimationFilename)::MAX_LENGTH,
                        FormatAssertMessage("The animation file name of %zu characters is too long", nLength)))
        return;
    m_sAnimationFilename.Assign(pFilename);
}

void TRelativeSplineAnimationAsset::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // Read back over itself (a saved asset loaded again), the asset keeps the path it loaded.
    if (m_pBezier == nullptr)
        Load(bPropertiesRead);
}

// Also callable on its own, but a second call asserts and keeps the first path, so pointers handed
// out by GetBezier stay valid.
void TRelativeSplineAnimationAsset::Load(bool bPropertiesRead)
{
    if (!TAV_ASSERT(m_pBezier == NULL))
        return;
    // A failed read leaves the pointer empty, so a later Load may try again.
    m_pBezier = ReadFlowPathFile(m_sAnimationFilename, bPropertiesRead);
}
