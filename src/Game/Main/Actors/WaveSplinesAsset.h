#pragma once
// TWaveSplinesAsset: the family of flight paths of one wave. Its data names one spline file per
// path ("SplineAssetPaths"), and reading the asset loads them: for each, a position curve from a
// ".hsv3" file and, beside it, an optional pace curve from the ".tcbf" file of the same name,
// which maps an enemy's spline parameter to the parameter of the position curve. A wave category
// names the asset; every enemy of the wave blends two neighbouring splines of it, picked by its
// spline index. The asset evaluates nothing itself.
//
// Each spline lives in shared storage. Reading the asset again builds new splines and never
// changes one in place, so an enemy that keeps the handles of its two splines beside its curve
// evaluators flies on undisturbed, whatever happens to the asset.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"
#include "TAV/Splines/HermiteCurve.h"

#include <cstdint>
#include <memory>
#include <vector>

class IArchiveReader;

// One flight path: the position curve (three scalars) and the pace curve, whose dimension is 0
// when the path has none.
struct TWaveSpline {
    THermiteCurve Position;
    THermiteCurve Reparametrisation;

    bool HasReparametrisation() const { return Reparametrisation.GetDimension() != 0; }
};

class TWaveSplinesAsset : public TInstance {
    TAV_DECLARE_CLASS(TWaveSplinesAsset);
    // "SplineAssetPaths"; reading them loads the splines.
    TAV_DECLARE_FIELDS();

public:
    using TSplineHandle = std::shared_ptr<const TWaveSpline>;
    using TSplineName = TFixedString<256>;

    // Reports that SplineAssetPaths gives no spline when none loaded.
    void Check(IErrorReporter* pReporter) override;

    int32_t GetNumSplines() const { return static_cast<int32_t>(m_Splines.size()); }
    // The spline at 0 <= nIndex < GetNumSplines(); any other index asserts and answers an empty
    // handle. Callers that keep a spline beyond the moment keep the handle.
    const TSplineHandle& GetSpline(int32_t nIndex) const;

    // The spline files in index order; once loaded, each holds the resolved name of its
    // position file.
    const std::vector<TSplineName>& GetSplineAssetPaths() const { return m_SplineAssetPaths; }
    // Appends a name; a name of more than 255 characters asserts and is not taken.
    void AddSplineAssetPath(const char* pName);

    // Builds a new spline list from the names, resolving each along the reader's search paths:
    // the name as it stands (then without a pace file), else the name with ".hsv3" appended and
    // the pace file of the same name with ".tcbf" beside it. A name that finds no readable
    // position curve of three scalars is reported with the asset and left out of the list.
    void LoadSplines(IArchiveReader* pReader);

private:
    // The list of the package, which refuses names too long to be held.
    bool ReadSplineAssetPaths(IArchiveReader* pReader);
    // The spline of one name, which is replaced by the resolved name; NULL when its position
    // curve does not load.
    TSplineHandle LoadSpline(IArchiveReader* pReader, TSplineName& sName);

    std::vector<TSplineName> m_SplineAssetPaths;
    std::vector<TSplineHandle> m_Splines;
};
