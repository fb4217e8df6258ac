// A texture file that a package names and the graphics layer refuses is told once, at the package
// line that named it, as the game places its output; the class that wanted the texture then stays
// without it, quiet. A refusal of the kit still reaches the trap, once.
#include "Game/Graphics/OpenGraphics.h"
#include "Platform/System/RepeatedReports.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/PackageLineOfFile.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class PlacedKitRefusal : public OpenGraphicsOnDrive {
protected:
    void SetUp() override
    {
        OpenGraphicsOnDrive::SetUp();
        PlaceOutputAtPackageLines();
    }

    void TearDown() override
    {
        StopPlacingOutput();
        OpenGraphicsOnDrive::TearDown();
    }
};

// How often the part stands in the text.
size_t CountOf(const std::string& sText, const std::string& sPart)
{
    size_t nCount = 0;
    for (size_t nAt = sText.find(sPart); nAt != std::string::npos; nAt = sText.find(sPart, nAt + 1))
        ++nCount;
    return nCount;
}

TEST_F(PlacedKitRefusal, APictureThatDoesNotReadIsOneLineAtItsPackageLineAndNoFollowOn)
{
    // A PNG's mark and nothing of a picture: no DDS file, and no PNG that reads.
    const std::string sNoPicture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0');
    m_Drive.WriteFile("Data/Life.png", sNoPicture);
    m_Drive.WriteFile("Data/Life.dds", sNoPicture);
    struct Case {
        const char* pClass;
        const char* pProperty;
        const char* pFile;
        const char* pRefusal;  // what the graphics layer says, after the package line
        bool bTraps;           // the kit's refusal reaches the trap; the device's is only printed
        const char* pFollowOn; // the class's own assertion when made in code
    };
    const Case aCases[] = {
        {"THUD", "LifeTextureFilename", "Data\\Life.png", "RwXboxDDSTextureRead: D:\\Data\\Life.png: not a DDS file", true,
         "Life texture not found"},
        {"TPickupCategory", "HUDTextureFilename", "Data\\Life.png",
         "RwXboxDDSTextureRead: D:\\Data\\Life.png: not a DDS file", true, "HUD texture not found"},
        // The pool's name has no extension: the pool reads it as a DDS file.
        {"TParticlePool", "TexturePath", "Data\\Life", "RwXboxDDSTextureRead: D:\\Data\\Life.dds: not a DDS file", true,
         "does not load"},
        {"TScreenRectangle", "TextureFileName", "Data\\Life.png", "Device: D:\\Data\\Life.png: ", false, "m_pTexture != NULL"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pClass);
        m_Drive.WriteFile("Data/Place.xmp", std::string("<tavPackage ContextMask='2'>\n<") + test.pClass +
                                                " ID='$00000100' Context='1'>\n<" + test.pProperty + ">" + test.pFile +
                                                "</" + test.pProperty + ">\n</" + test.pClass + ">\n</tavPackage>\n");
        Platform::ForgetReports();
        TestSupport::DebugOutputCapture output;
        TestSupport::ExpectAssertions assertions;
        {
            TXmlArchive archive;
            archive.LoadFromFile("Data\\Place.xmp", ELoadMode::LOAD_AUTO);
        }
        const std::string sText = output.Text();
        EXPECT_EQ(1u, CountOf(sText, std::string("Place.xmp (3): ") + test.pRefusal)) << sText;
        EXPECT_EQ(1u, CountOf(sText, test.pRefusal)) << sText;
        EXPECT_EQ(0u, CountOf(sText, test.pFollowOn)) << sText;
        EXPECT_EQ(0u, CountOf(sText, "Graphics.cpp")) << sText;
        const auto& captured = assertions.Captured();
        const auto IsRefusal = [&](const TestSupport::CapturedAssertion& a) { return a.sMessage.starts_with(test.pRefusal); };
        EXPECT_EQ(test.bTraps ? 1 : 0, std::count_if(captured.begin(), captured.end(), IsRefusal)) << assertions.Expressions();
        EXPECT_EQ(0, std::count_if(captured.begin(), captured.end(), [&](const TestSupport::CapturedAssertion& a) {
                      return a.sExpression == test.pFollowOn || a.sMessage.find(test.pFollowOn) != std::string::npos;
                  })) << assertions.Expressions();
        DestroyInstances(1u << 1);
    }
}

} // namespace
