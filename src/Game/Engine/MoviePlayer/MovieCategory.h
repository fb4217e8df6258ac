#pragma once
// TMovieCategory: the spawn category of a movie. Its one property, "Filename", names the movie
// file; reading it resolves the name along the package's search paths to the file's full path,
// and a file that does not exist is reported then. Each spawn makes a new platform movie that
// knows this category, set up with the platform's display device and sound device, initialised
// and not yet playing. Whoever spawned a movie releases it by marking it as garbage.
#include "Game/Engine/General/Category.h"
#include "TAV/Core/FixedString.h"

// The record of a movie spawn: it carries nothing in, only the movie out.
class TMovieSpawnArgs : public TSpawnArgs {};

class TMovieCategory : public TCategory {
    TAV_DECLARE_CLASS(TMovieCategory);
    TAV_DECLARE_FIELDS();

public:
    // The file name text; never NULL.
    const char* GetFilename() const { return m_sFilename.GetString(); }


    // A new TMovieSpawnArgs on the heap; the caller deletes it after the spawn.
    TSpawnArgs* CreateSpawnArgs() override;
    void PrepareInstance(TSpawnArgs& args) override;
    void SetUpInstance(TSpawnArgs& args) override;
    void InitializeInstance(TSpawnArgs& args) override;

private:
    TFixedString<256> m_sFilename;
};
