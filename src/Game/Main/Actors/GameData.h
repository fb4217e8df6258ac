#pragma once
// TGameData: the game's lists of levels and players, the application's "GameData": the levels
// that the game knows, the player profiles that it knows, and the profiles of the current
// players in player order. Entry 0 of the current profiles is the first player's: its game
// settings' last level is the level that every game plays, and its developer switches hold for
// the whole game; entry i gives the pad mapping of the fighter of player i.
//
// The lists hold plain pointers to instances of the same package; a package that holds a list
// replaces its content.
#include "Game/Main/Actors/PlayerProfile.h"
#include "Game/Main/Actors/StaticLevelData.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/ReferenceList.h"

class TGameData : public TInstance {
    TAV_DECLARE_CLASS(TGameData);
    TAV_DECLARE_FIELDS();

public:
    TReferenceList<TStaticLevelData>& GetLevelList() { return m_LevelList; }
    TReferenceList<TPlayerProfile>& GetPlayerProfileList() { return m_PlayerProfileList; }
    TReferenceList<TPlayerProfile>& GetCurPlayerProfileList() { return m_CurPlayerProfileList; }

    void Initialize(bool bPropertiesRead) override;

    // The level that a game plays: the last level in the game settings of the first current
    // player. A missing link (no current player, a profile without game settings, settings
    // without a last level) answers NULL; it is reported here only for data made in code, since
    // the load of a package names each at its line.
    TStaticLevelData* GetLevelToPlay();
    // Says, at the data's package line, that no level is chosen and there is none to play: why the
    // game stops, after the lines that named the broken link.
    void TellNoLevelToPlay() const;
    // Read from a package: its load named each gap in the lists and in the profiles' settings.
    bool IsReadFromPackage() const { return m_bReadFromPackage; }

private:
    TReferenceList<TStaticLevelData> m_LevelList;
    TReferenceList<TPlayerProfile> m_PlayerProfileList;
    TReferenceList<TPlayerProfile> m_CurPlayerProfileList;
    bool m_bReadFromPackage = false;
};
