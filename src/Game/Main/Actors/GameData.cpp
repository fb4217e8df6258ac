/*
 * Finds the level to play by following links from the first current player's profile to its game
 * settings and their last level, stopping at the first gap. Initialize records whether the data
 * came from a package, and that flag decides whether a gap asserts or passes quietly. The caller
 * gets NULL either way, and TellNoLevelToPlay can then report the stop.
 */
#include "Game/Main/Actors/GameData.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/DataError.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Xml/PackagePlaces.h"

#include <string>
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TGameData, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TGameData, TInstance);

TAV_PROPERTIES(TGameData) {
    TAV_LIST_PROPERTY(POINTER, "LevelList", GetLevelList);
    TAV_LIST_PROPERTY(POINTER, "PlayerProfileList", GetPlayerProfileList);
    TAV_LIST_PROPERTY(POINTER, "CurPlayerProfileList", GetCurPlayerProfileList);
}

void TGameData::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // Until this runs the flag is false, so a gap met earlier asserts even in package data.
    m_bReadFromPackage = bPropertiesRead;
}

TStaticLevelData* TGameData::GetLevelToPlay()
{
    const bool bNamedAtLoad = m_bReadFromPackage;
    if (m_CurPlayerProfileList.empty()) {
        if (!bNamedAtLoad)
            TAV_ASSERT(!m_CurPlayerProfileList.empty());
        return nullptr;
    }
    // The list has an entry here, but that entry can itself be NULL, so it is tested separately.
    TPlayerProfile* pPlayerProfile = m_CurPlayerProfileList[0];
    if (pPlayerProfile == nullptr) {
        if (!bNamedAtLoad)
            TAV_ASSERT(pPlayerProfile != NULL);
        return nullptr;
    }
    TPlayerGameSettings* pGameSettings = pPlayerProfile->GetGameSettings();
    if (pGameSettings == nullptr) {
        if (!bNamedAtLoad)
            TAV_ASSERT(pGameSettings != NULL);
        return nullptr;
    }
    TStaticLevelData* pLastLevel = pGameSettings->GetLastLevel();
    if (pLastLevel == nullptr && !bNamedAtLoad)
        TAV_ASSERT(pLastLevel != NULL);
    return pLastLevel;
}

void TGameData::TellNoLevelToPlay() const
{
    const std::string sMessage =
        std::string(LabelInstance(this)) + ": the first current player's game settings name no level: there is no level to play";
    // Without a recorded place there is no file or line to name, so the same message goes out as
    // an assertion.
    if (const TPackagePlace* pPlace = FindPackagePlace(this))
        DataErrorFailed(pPlace->m_pFile->c_str(), static_cast<int>(pPlace->m_nLine), sMessage.c_str());
    else
        TAV_ASSERT_MSG(false, sMessage.c_str());
}

template <class TArchive>
void TGameData::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "LevelList", "Level", m_LevelList);
    ExchangeNamedValue(pArchive, "PlayerProfileList", "Player", m_PlayerProfileList);
    // Both player lists pass "Player" as the second name; only the first name tells them apart.
    ExchangeNamedValue(pArchive, "CurPlayerProfileList", "Player", m_CurPlayerProfileList);
}
