/*
 * Keeps a fighter's two point counts and derives levels, normalised levels and the mutation type
 * from them on request, so no derived value can go stale. An addition reads the gaining side's
 * level, then raises that side and lowers the other by amounts based on it. The setters, the
 * package reader and the snapshot reader each keep negative counts out, which the level formula
 * relies on.
 */
#include "Game/Main/Actors/MutationLevel.h"

#include "TAV/Core/DebugPrint.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const TEnumEntry s_aMutationTypeEntries[] = {
    {"FullOrganic", MUTATION_FULL_ORGANIC},
    {"FullMechanic", MUTATION_FULL_MECHANIC},
    {"OrganicHybrid", MUTATION_ORGANIC_HYBRID},
    {"MechanicHybrid", MUTATION_MECHANIC_HYBRID},
    {nullptr, 0},
};

const TEnumTable s_MutationTypeTable = {"EMutationType", 4, s_aMutationTypeEntries};

// The gaining side's points after one more level, kept within 32 bits.
int32_t Raised(int32_t nPoints, int nLevel)
{
    // Level n starts at n(n+1)/2 points, so n + 1 more carry any surplus into the next level: 4
    // points at level 2 become 7, which is level 3. The sum is formed in 64 bits so that the cap
    // is applied before anything can overflow.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{nPoints} + nLevel + 1, std::numeric_limits<int32_t>::max()));
}

// The other side's points after the gaining side left level nLevel, not below 0.
int32_t Lowered(int32_t nPoints, int nLevel)
{
    return static_cast<int32_t>(std::max<int64_t>(int64_t{nPoints} - 2 * int64_t{nLevel} - 2, 0));
}

// A point count, written as it stands.
template <class TWriting>
void ExchangePoints(TWriting* pWriting, const char* pName, int32_t& rPoints)
{
    // Overload resolution prefers the two non-template versions below for their exact pointer
    // types; other archives come here.
    ExchangeNamedValue(pWriting, pName, rPoints);
}

// A count read from a package that is negative is reported with the file and line, and the
// count stays as it was before the read.
void ExchangePoints(IArchiveReader* pReader, const char* pName, int32_t& rPoints)
{
    const int32_t nPrevious = rPoints;
    ExchangeNamedValue(pReader, pName, rPoints);
    if (rPoints >= 0)
        return;
    ArchiveError(pReader, "\"%d\" is not a valid property value", static_cast<int>(rPoints));
    rPoints = nPrevious;
}

// A snapshot never holds a negative count unless it is damaged.
void ExchangePoints(TSnapshotReading* pReading, const char* pName, int32_t& rPoints)
{
    ExchangeNamedValue(pReading, pName, rPoints);
    if (!TAV_ASSERT(rPoints >= 0))
        rPoints = 0;
}

} // namespace

TAV_IMPLEMENT_CLASS(TMutationLevel, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TMutationLevel, TInstance);

TAV_PROPERTIES(TMutationLevel) {
    TAV_PROPERTY(INTEGER, "OrganicPoints", GetOrganicPoints, SetOrganicPoints);
    TAV_PROPERTY(INTEGER, "MechanicPoints", GetMechanicPoints, SetMechanicPoints);
    TAV_ENUM_PROPERTY("MutationType", s_MutationTypeTable, GetMutationType);
    TAV_PROPERTY(INTEGER, "OrganicLevel", GetOrganicLevel);
    TAV_PROPERTY(INTEGER, "MechanicLevel", GetMechanicLevel);
    TAV_PROPERTY(REAL, "NormalizedOrganicLevel", GetNormalizedOrganicLevel);
    TAV_PROPERTY(REAL, "NormalizedMechanicLevel", GetNormalizedMechanicLevel);
}

int TMutationLevel::LevelFromPoints(int nPoints)
{
    if (!TAV_ASSERT(nPoints >= 0))
        return 0;
    // Solves n(n+1)/2 = points for n; rounding down keeps a part-filled level at its start. 5
    // points give sqrt(10.25) - 0.5, about 2.7, so level 2; 6 give exactly 3. Doubling in 64 bits
    // avoids overflow for large counts.
    const float fArgument = static_cast<float>(2 * int64_t{nPoints}) + 0.25f;
    const float fLevel = std::sqrt(fArgument) - 0.5f;
    return static_cast<int>(std::floor(fLevel));
}

float TMutationLevel::NormalizeLevel(int nLevel)
{
    if (!TAV_ASSERT(nLevel >= 0))
        return 0.0f;
    const float fValue = static_cast<float>(nLevel) / 4.0f;
    // Level 4 already reaches 1.0 by the division, so the message appears from level 5 on.
    if (nLevel > 4) {
        DebugPrint("Maximum mutation level reached!\n");
        return 1.0f;
    }
    return fValue;
}

void TMutationLevel::AddOrganic()
{
    // Read before either count changes, because both steps need the former level. With 3 organic
    // and 10 mechanic points the level is 2, giving 6 organic and 4 mechanic.
    const int nLevel = GetOrganicLevel();
    m_nOrganicPoints = Raised(m_nOrganicPoints, nLevel);
    m_nMechanicPoints = Lowered(m_nMechanicPoints, nLevel);
}

void TMutationLevel::AddMechanic()
{
    const int nLevel = GetMechanicLevel();
    m_nMechanicPoints = Raised(m_nMechanicPoints, nLevel);
    m_nOrganicPoints = Lowered(m_nOrganicPoints, nLevel);
}

void TMutationLevel::SetOrganicPoints(int32_t nPoints) { m_nOrganicPoints = std::max(nPoints, 0); }

void TMutationLevel::SetMechanicPoints(int32_t nPoints) { m_nMechanicPoints = std::max(nPoints, 0); }

EMutationType TMutationLevel::GetMutationType() const
{
    const int32_t o = m_nOrganicPoints;
    const int32_t m = m_nMechanicPoints;
    // Equal counts fail this test and end as mechanic hybrid, as does a fighter with no points at
    // all.
    if (m < o)
        return m == 0 ? MUTATION_FULL_ORGANIC : MUTATION_ORGANIC_HYBRID;
    if (o == 0 && m != 0)
        return MUTATION_FULL_MECHANIC;
    return MUTATION_MECHANIC_HYBRID;
}

template <class TArchive>
void TMutationLevel::ExchangeProperties(TArchive* pArchive)
{
    ExchangePoints(pArchive, "OrganicPoints", m_nOrganicPoints);
    ExchangePoints(pArchive, "MechanicPoints", m_nMechanicPoints);
}
