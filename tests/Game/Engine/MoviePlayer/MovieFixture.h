#pragma once
// The world a movie plays in: the object model, the graphics layer open on the headless display,
// a data drive, an application for the categories to join, and a performance counter that moves
// only when the test says, which is the movie's clock. No sound device opens, so the movie's sound
// plays at that clock's pace alone.
#include "Game/Engine/MoviePlayer/MovieCategory.h"
#include "Game/Engine/MoviePlayer/MovieXbox.h"
#include "Platform/Movies/TestMovies.h"
#include "Platform/System/PerformanceCounter.h"
#include "Support/DataDrive.h"
#include "Support/ScopedEnv.h"
#include "Support/TestDisplay.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <string>

class MovieFixture : public ObjectModelTest {
protected:
    static constexpr TestMovies::Colour RED{220, 30, 30};
    static constexpr TestMovies::Colour GREEN{30, 220, 30};
    static constexpr TestMovies::Colour BLUE{30, 30, 220};
    static constexpr TestMovies::Colour WHITE{255, 255, 255};

    void SetUp() override;
    void TearDown() override;

    // Writes the movie as Data\<sName>, then loads an application package with a movie category
    // "Movie.Test" that names it, and answers the category.
    TMovieCategory* LoadCategory(const MovieWriter::Movie& movie, const std::string& sName = "m.wmv");
    // Loads the package with a category whose "Filename" element holds sFilenameElement (no
    // element when empty); answers the category.
    TMovieCategory* LoadCategoryNaming(const std::string& sFilenameElement);
    TMovieXbox* Spawn(TMovieCategory* pCategory);
    // Moves the movie's clock on.
    void Advance(double fSeconds) { m_Counter.AdvanceSeconds(fSeconds); }
    // The back buffer's centre pixel.
    static TestSupport::Pixel Centre();
    // True when the pixel is near the colour as the movie's pictures show it.
    static bool Shows(TestSupport::Pixel pixel, TestMovies::Colour colour);

    TestSupport::ScopedEnv m_NoSoundDevice{"SDL_AUDIODRIVER", "no-such-driver"};
    TestSupport::DataDrive m_Drive;
    Platform::ManualCounter m_Counter{10000000, 10000000};
    Platform::CounterSource* m_pPreviousCounter = nullptr;
};
