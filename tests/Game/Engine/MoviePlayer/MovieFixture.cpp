/*
 * Builds the surroundings a movie needs, loads a category from a package written on the spot, and
 * reads the picture back from the display. Settings, shader data and graphics come up in that
 * order, and then the manual counter takes over as time source. Tests load a category, spawn its
 * movie, advance the counter and compare pixels.
 */
#include "MovieFixture.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Graphics/ShaderData.h"
#include "Platform/Display/Display.h"
#include "Support/ApplicationPackage.h"
#include "TAV/Core/Cast.h"
#include "TAV/Xml/XmlArchive.h"

#include <cstdlib>

void MovieFixture::SetUp()
{
    ObjectModelTest::SetUp();
    Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = false});
    TestSupport::CopyShaderData(m_Drive.HostFolder());
    GraphicsOpen();
    m_pPreviousCounter = Platform::SetCounterSource(&m_Counter);
}

void MovieFixture::TearDown()
{
    // Movies give their pictures back while the display still exists.
    ObjectModelTest::TearDown();
    // The counter is a member of the fixture, so the platform must let go of it before the fixture
    // dies.
    Platform::SetCounterSource(m_pPreviousCounter);
    GraphicsClose();
}

TMovieCategory* MovieFixture::LoadCategoryNaming(const std::string& sFilenameElement)
{
    std::string sFilename = sFilenameElement.empty() ? "" : "<Filename>" + sFilenameElement + "</Filename>";
    // The name Movie.Test stands for id 2 here, the same number that FindInstance looks for below;
    // change both together.
    m_Drive.WriteFile("Data/Movies.xmp", "<tavPackage ContextMask='1'>\n"
                                         "<tavIdName Name='Movie.Test' Value='$00000002'></tavIdName>\n"
                                         + std::string(TestSupport::APPLICATION_ELEMENTS) +
                                         "<TMovieCategory ID='Movie.Test'>" +
                                             sFilename + "</TMovieCategory>\n</tavPackage>\n");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Movies.xmp", ELoadMode::LOAD_AUTO);
    return Cast<TMovieCategory>(TInstance::FindInstance(2));
}

TMovieCategory* MovieFixture::LoadCategory(const MovieWriter::Movie& movie, const std::string& sName)
{
    TestMovies::Write(movie, m_Drive.HostFolder() + "/Data/" + sName);
    return LoadCategoryNaming("Data\\" + sName);
}

TMovieXbox* MovieFixture::Spawn(TMovieCategory* pCategory)
{
    TSpawnArgs* pArgs = pCategory->CreateSpawnArgs();
    auto* pMovie = Cast<TMovieXbox>(pCategory->Spawn(*pArgs));
    // The arguments belong to the caller, who frees them once Spawn has used them.
    delete pArgs;
    return pMovie;
}

TestSupport::Pixel MovieFixture::Centre()
{
    return TestSupport::PixelAt(Platform::DisplayReadBackBuffer(), Platform::DisplayGetWidth(), 360, 240);
}

// Each channel may be off by 24: for RED, 220 may show as 200 but not as 190.
bool MovieFixture::Shows(TestSupport::Pixel pixel, TestMovies::Colour colour)
{
    // Encoding moves colours a little; these stand far apart.
    return std::abs(pixel.r - colour.r) <= 24 && std::abs(pixel.g - colour.g) <= 24 &&
           std::abs(pixel.b - colour.b) <= 24;
}
