/*
 * Reads a list of spline file names and turns it into shared, ready-loaded flight paths. Reading
 * runs in two steps: ReadSplineAssetPaths fills the name list, then LoadSplines passes each name
 * to LoadSpline and replaces the spline list with those that loaded. LoadSpline resolves a name in
 * place, so the name list changes as well. A file that fails is reported and skipped, and the rest
 * still load.
 */
#include "Game/Main/Actors/WaveSplinesAsset.h"

#include "TAV/Core/ArchiveReader.h"
#include "TAV/Core/AssetPath.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace {

constexpr int POSITION_DIMENSION = 3;
// One less than the buffer's 256, which leaves room for the terminating zero: 255 characters.
constexpr size_t MAX_NAME_LENGTH = TWaveSplinesAsset::TSplineName::MAX_LENGTH - 1;

// The pace file beside a position file: the name cut at its last "." and extended with ".tcbf".
// The two extensions are as long as each other, so the name fits where the position's did.
TWaveSplinesAsset::TSplineName PaceFileName(const char* pPositionName)
{
    // "waves/left.hsv3" becomes "waves/left.tcbf"; a name without a dot just grows by the
    // extension. A result too long to hold comes back empty, which the caller must test.
    std::string sName = pPositionName;
    const size_t nDot = sName.rfind('.');
    if (nDot != std::string::npos)
        sName.erase(nDot);
    sName += ".tcbf";
    TWaveSplinesAsset::TSplineName sPaceName;
    if (sName.size() <= MAX_NAME_LENGTH)
        sPaceName.Assign(sName.c_str());
    return sPaceName;
}

} // namespace

TAV_IMPLEMENT_CLASS(TWaveSplinesAsset, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TWaveSplinesAsset, TInstance);

TAV_PROPERTIES(TWaveSplinesAsset) {
    TAV_LIST_PROPERTY(STRING, "SplineAssetPaths", GetSplineAssetPaths);
    TAV_PROPERTY(INTEGER, "NumSplines", GetNumSplines);
}

template <class TArchive>
void TWaveSplinesAsset::ExchangeProperties(TArchive* pArchive)
{
    // Only names are exchanged, never curves, so a read has to load the splines itself.
    // LoadSplines runs even when the archive has no list, and then works on the names already
    // held.
    if constexpr (std::is_same_v<TArchive, IArchiveReader>) {
        ReadSplineAssetPaths(pArchive);
        LoadSplines(pArchive);
    } else {
        ExchangeNamedValue(pArchive, "SplineAssetPaths", "Item", m_SplineAssetPaths);
    }
}

void TWaveSplinesAsset::Check(IErrorReporter* pReporter)
{
    TInstance::Check(pReporter);
    TPropertyCheck check(pReporter, this);
    // Counts loaded splines, not names: a full list of files that all failed is reported too.
    check.That("SplineAssetPaths", GetNumSplines() > 0, "gives no spline that loads");
}

const TWaveSplinesAsset::TSplineHandle& TWaveSplinesAsset::GetSpline(int32_t nIndex) const
{
    // Static, because the method returns a reference that must outlive the call.
    static const TSplineHandle s_NoSpline;
    if (!TAV_ASSERT(nIndex >= 0 && nIndex < GetNumSplines()))
        return s_NoSpline;
    return m_Splines[nIndex];
}

void TWaveSplinesAsset::AddSplineAssetPath(const char* pName)
{
    if (TAV_ASSERT(pName != NULL) && TAV_ASSERT(std::strlen(pName) <= MAX_NAME_LENGTH))
        m_SplineAssetPaths.emplace_back(pName);
}

bool TWaveSplinesAsset::ReadSplineAssetPaths(IArchiveReader* pReader)
{
    if (!pReader->BeginList("SplineAssetPaths"))
        return false;
    m_SplineAssetPaths.clear();
    bool bRefused = false;
    while (const std::optional<std::string_view> sPath = ReadFilePath(pReader, "Item", EDataFileKind::CURVE, &bRefused)) {
        // A path refused at its line (a file of another kind) has been named there: no spline.
        if (bRefused)
            continue;
        // Copied because a string view need not end in a zero, which the c_str() uses below rely
        // on.
        const std::string sName(*sPath);
        if (sName.size() > MAX_NAME_LENGTH) {
            ArchiveError(pReader, "Wave splines '%s': a spline file name of %zu characters is refused (at most %zu): %.60s...",
                         PrintableName(GetName()), sName.size(), MAX_NAME_LENGTH, sName.c_str());
            continue;
        }
        m_SplineAssetPaths.emplace_back(sName.c_str());
    }
    pReader->EndList();
    return true;
}

void TWaveSplinesAsset::LoadSplines(IArchiveReader* pReader)
{
    if (!TAV_ASSERT(pReader != NULL))
        return;
    std::vector<TSplineHandle> splines;
    splines.reserve(m_SplineAssetPaths.size());
    // By reference, so that the resolved name lands in the list. A failed name leaves no gap: if
    // the second of three fails, splines 0 and 1 come from names 0 and 2, so a spline index need
    // not match a name index.
    for (TSplineName& sName : m_SplineAssetPaths) {
        if (TSplineHandle pSpline = LoadSpline(pReader, sName))
            splines.push_back(std::move(pSpline));
    }
    // Enemies that fly keep their own handles: the splines they hold stay as they are.
    m_Splines = std::move(splines);
}

TWaveSplinesAsset::TSplineHandle TWaveSplinesAsset::LoadSpline(IArchiveReader* pReader, TSplineName& sName)
{
    const char* pAsset = PrintableName(GetName());
    char* pPath = sName.GetString();
    if (sName.IsEmpty()) {
        ArchiveError(pReader, "Wave splines '%s': a spline file name is empty", pAsset);
        return nullptr;
    }
    auto pSpline = std::make_shared<TWaveSpline>();
    // The name as it stands wins; ".hsv3" is appended only when that finds nothing. Which attempt
    // succeeded also decides below whether a pace file is looked for.
    const bool bAsNamed = ResolveAssetPath(pReader, pPath, TSplineName::MAX_LENGTH, nullptr, "", "", false);
    if (!bAsNamed && !ResolveAssetPath(pReader, pPath, TSplineName::MAX_LENGTH, ".hsv3", "", "", false)) {
        ArchiveError(pReader, "Wave splines '%s': spline file '%s' not found, nor '%s.hsv3'", pAsset, pPath, pPath);
        return nullptr;
    }
    if (!pSpline->Position.LoadFromFile(pPath)) {
        ArchiveError(pReader, "Wave splines '%s': spline file '%s' cannot be read", pAsset, pPath);
        return nullptr;
    }
    if (pSpline->Position.GetDimension() != POSITION_DIMENSION) {
        ArchiveError(pReader, "Wave splines '%s': spline file '%s' holds a curve of %d scalars, not a path of %d",
                     pAsset, pPath, pSpline->Position.GetDimension(), POSITION_DIMENSION);
        return nullptr;
    }
    if (bAsNamed)
        return pSpline;

    // Without its own pace the enemy follows the position curve's parameter.
    TSplineName sPaceName = PaceFileName(pPath);
    // A missing pace file, or a name too long for one, is passed over silently. Only a file that
    // was found but cannot be read is reported, and even then the path is kept.
    if (!sPaceName.IsEmpty() &&
        ResolveAssetPath(pReader, sPaceName.GetString(), TSplineName::MAX_LENGTH, nullptr, "", "", false) &&
        !pSpline->Reparametrisation.LoadFromFile(sPaceName))
        ArchiveError(pReader, "Wave splines '%s': pace file '%s' cannot be read", pAsset, sPaceName.GetString());
    return pSpline;
}
