#pragma once
// TGameLevelData: the record that a level's instance package carries: the level's name, its level
// file for each platform (relative to the data root) and the running game level that it
// describes. The game loads a level's package when its game level initialises; the record then
// initialises with the package, must name that level by its "GameLevel" and becomes the level's
// own "GameLevelData".
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"

class TGameLevel;

class TGameLevelData : public TInstance {
    TAV_DECLARE_CLASS(TGameLevelData);
    TAV_DECLARE_FIELDS();

public:
    // The level's name; not the instance's own name, which TInstance::GetName answers.
    const char* GetLevelName() const { return m_sName; }
    // The personal-computer platform's level file; the game never reads it.
    const char* GetZelFilenamePC() const { return m_sZelFilenamePC; }
    // The level file that the game level loads.
    const char* GetZelFilenameXBox() const { return m_sZelFilenameXBox; }
    // NULL when unset or gone.
    TGameLevel* GetGameLevel() const { return m_pGameLevel.GetLivePtr(); }
    void SetGameLevel(TGameLevel* pGameLevel);

    // Asserts that the record names its game level, then binds itself to it.
    void Initialize(bool bPropertiesRead) override;

private:
    TFixedString<256> m_sName;
    TFixedString<256> m_sZelFilenamePC;
    TFixedString<256> m_sZelFilenameXBox;
    TRawPtr<TGameLevel> m_pGameLevel;
};
