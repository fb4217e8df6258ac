// The debug menu as the graphics layer runs it: created with the overlay, driven by key records
// and the keyboard's arrow keys, given pages by DebugMenuAddInstance, and drawn with the debug
// shapes over a frame.
#include "Game/Graphics/DebugDisplay.h"

#include "Game/Engine/General/AppStateList.h"
#include "Game/Engine/Scene/AABB.h"
#include "Game/Graphics/DebugDraw.h"
#include "Game/Graphics/Graphics.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Graphics/TestCamera.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Platform/Display/KeyPresses.h"
#include "Support/GoldenImage.h"
#include "Support/KitMessages.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Debugging/DebugBrowserPage.h"
#include "TAV/Debugging/DebugMenu.h"
#include "TAV/Debugging/DebugMenuStyle.h"
#include "TAV/Debugging/DebugSaveItem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

class DebugMenuHookup : public OpenGraphicsWithFactories {
protected:
    static TDebugMenu* Menu() { return DebugGetMenu(); }

    static void Send(uint32_t nMessage, uint32_t nKey)
    {
        const TDebugKeyMessage message{0xDEADBEEF, nMessage, nKey};
        DebugMenuHandleKey(&message);
    }

    template <class T>
    static T* CreateNamed(const char* pName)
    {
        auto* pInstance = static_cast<T*>(T::GetFactory()->CreateInstance(0));
        if (pName != nullptr)
            pInstance->SetName(pName);
        return pInstance;
    }
};

TEST_F(DebugMenuHookup, OpenCreatesTheRootWithAHalfWindowOfElevenAndCloseDeletesIt)
{
    ASSERT_NE(nullptr, Menu());
    EXPECT_STREQ("Root", Menu()->GetLabel());
    EXPECT_EQ(11, g_nDebugMenuHalfRows);
    GraphicsClose();
    EXPECT_EQ(nullptr, Menu());
    EXPECT_EQ(nullptr, DebugMenuAddInstance(CreateNamed<TAppStateList>("Late"), nullptr)) << "no menu, no page";
    GraphicsOpen();
}

TEST_F(DebugMenuHookup, PagesAreNamedAsGivenOrAfterTheInstance)
{
    TAppStateList* pNamed = CreateNamed<TAppStateList>("Named.Thing");
    TAppStateList* pUnnamed = CreateNamed<TAppStateList>(nullptr);
    pUnnamed->Initialize(false);
    EXPECT_STREQ("Given", DebugMenuAddInstance(pNamed, "Given")->GetLabel());
    EXPECT_STREQ("Named.Thing", DebugMenuAddInstance(pNamed, nullptr)->GetLabel());
    char sExpected[64];
    std::snprintf(sExpected, sizeof(sExpected), "TAppStateList $%08X", pUnnamed->GetId());
    EXPECT_STREQ(sExpected, DebugMenuAddInstance(pUnnamed, nullptr)->GetLabel());
    ASSERT_EQ(3u, Menu()->GetItemCount());
    // Initialised again, an instance asks for its page again: it has it already.
    EXPECT_EQ(Menu()->GetItem(0), DebugMenuAddInstance(pNamed, "Given"));
    EXPECT_EQ(Menu()->GetItem(1), DebugMenuAddInstance(pNamed, nullptr));
    ASSERT_EQ(3u, Menu()->GetItemCount());
    EXPECT_EQ(Menu(), Menu()->GetItem(0)->GetParent());
}

TEST_F(DebugMenuHookup, KeyRecordsOfTheFourArrowsMoveTheMenuAndOthersDoNothing)
{
    TAppStateList* pThing = CreateNamed<TAppStateList>("Thing");
    TDebugBrowserPage* pFirst = DebugMenuAddInstance(pThing, "First");
    DebugMenuAddInstance(pThing, "Second");

    // Other messages, and other keys, change nothing.
    for (auto [nMessage, nKey] : {std::pair{0x101u, 0x27u}, std::pair{0x100u, 0x24u}, std::pair{0x100u, 0x29u},
                                  std::pair{0x100u, 0x0Du}}) {
        Send(nMessage, nKey);
        EXPECT_EQ(0u, Menu()->GetSelection());
        EXPECT_FALSE(pFirst->IsExpanded());
    }
    Send(0x100, 0x28);
    EXPECT_EQ(1u, Menu()->GetSelection()) << "down";
    Send(0x100, 0x26);
    EXPECT_EQ(0u, Menu()->GetSelection()) << "up";
    Send(0x100, 0x27);
    EXPECT_TRUE(pFirst->IsExpanded()) << "right";
    Send(0x100, 0x25);
    EXPECT_FALSE(pFirst->IsExpanded()) << "left";
}

// The arrow keys also fly the keyboard pad's fighter: they reach the menu only while it is drawn
// on the picture in the making or on the one the window shows.
TEST_F(DebugMenuHookup, ArrowKeysOfTheKeyboardReachTheMenuOnlyWhileItIsShown)
{
    struct Case {
        const char* pBefore;
        int nDraws;
        int nPresentsAfter;
        bool bReached;
    };
    const Case aCases[] = {{"never drawn", 0, 0, false},
                           {"drawn in this frame", 1, 0, true},
                           {"drawn and shown", 1, 1, true},
                           {"shown a frame ago, then not drawn", 1, 2, false},
                           {"drawn again after a hidden frame", 2, 0, true}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pBefore);
        GraphicsClose();
        GraphicsOpen();
        TAppStateList* pThing = CreateNamed<TAppStateList>("Thing");
        TDebugBrowserPage* pPage = DebugMenuAddInstance(pThing, "Thing");
        for (int i = 0; i < c.nDraws; ++i) {
            if (i > 0) {
                Platform::DisplayPresent();
                Platform::DisplayPresent();
            }
            DebugDisplayRender(nullptr, 0);
        }
        for (int i = 0; i < c.nPresentsAfter; ++i)
            Platform::DisplayPresent();
        EXPECT_EQ(c.bReached, DebugMenuIsShown());
        Platform::DispatchKeyPress(SDLK_RIGHT);
        EXPECT_EQ(c.bReached, pPage->IsExpanded());
        EXPECT_TRUE(Platform::QueueKeyPress(Platform::VIRTUAL_KEY_LEFT));
        Platform::DisplayPollEvents();
        EXPECT_FALSE(pPage->IsExpanded()) << "a queued press is handled at the next poll";
        MarkAsGarbage(pThing);
        TerminateGarbage();
    }
    // Keys that are no arrows never reach it.
    TAppStateList* pThing = CreateNamed<TAppStateList>("Thing");
    TDebugBrowserPage* pPage = DebugMenuAddInstance(pThing, "Thing");
    DebugDisplayRender(nullptr, 0);
    Platform::DispatchKeyPress(SDLK_a);
    Platform::DispatchKeyPress(SDLK_RETURN);
    EXPECT_FALSE(pPage->IsExpanded());
}

TEST_F(DebugMenuHookup, PageOfADeadInstanceLeavesTheMenu)
{
    TAppStateList* pThing = CreateNamed<TAppStateList>("Thing");
    DebugMenuAddInstance(pThing, "Thing");
    Send(0x100, 0x27);
    MarkAsGarbage(pThing);
    TerminateGarbage();
    EXPECT_EQ(0u, Menu()->GetItemCount());
    DebugDisplayRender(nullptr, 0);
}

using TestSupport::SetTestCamera;

// The menu entered two levels deep over a frame with a box, a circle turned by an orientation,
// an ellipse, a triangle outline and a line in two colours. The page's read-only values are grey.
TEST_F(DebugMenuHookup, MenuAndDebugShapesOverAFrame)
{
    TAppStateList* pThing = CreateNamed<TAppStateList>("Thing");
    DebugMenuAddInstance(pThing, "Application");
    DebugMenuAddInstance(pThing, nullptr);
    Send(0x100, 0x27);

    GraphicsClear(0xF3, 0xFF203040, 1.0f, 0);
    SetTestCamera();
    const TAABB box({-1.5f, -1.0f, 6.0f}, {-0.5f, 0.0f, 7.0f});
    DebugDrawBox(&box);
    const RwRGBAReal yellow{1.0f, 1.0f, 0.0f, 1.0f};
    DebugSetTextColor(&yellow);
    const RwV3d centre{1.0f, 0.5f, 6.0f};
    RwMatrix tilt{};
    RwMatrixSetIdentity(&tilt);
    tilt.up = {0.0f, 0.6f, 0.8f};
    tilt.at = {0.0f, -0.8f, 0.6f};
    DebugDrawCircle(&centre, 0.8f, &tilt);
    const RwV3d ellipseCentre{0.0f, -1.2f, 5.0f};
    DebugDrawEllipse(&ellipseCentre, 1.0f, 0.3f, nullptr);
    const RwRGBAReal cyan{0.0f, 1.0f, 1.0f, 1.0f};
    DebugSetTextColor(&cyan);
    const RwV3d triangle[3] = {{-2.0f, 1.0f, 8.0f}, {-1.0f, 2.0f, 8.0f}, {0.0f, 1.0f, 8.0f}};
    DebugDrawPolygon(triangle, 3);
    const RwV3d from{2.0f, -2.0f, 5.0f};
    const RwV3d to{3.0f, 2.0f, 9.0f};
    DebugDrawLine(&from, &to);
    DebugPrintf(400, 440, "DebugPrintf %d", 42);
    // The text display shows the frame rate of earlier tests: it stays hidden here.
    DebugDisplayRender(nullptr, 0);

    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Graphics/golden/debug_menu_overlay.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

// The lit pixels' bounds in a frame: left, top, right, bottom (inclusive); left -1 when none is.
std::array<int, 4> LitBounds(const std::vector<uint8_t>& pixels)
{
    std::array<int, 4> bounds{-1, -1, -1, -1};
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 720; ++x) {
            const uint8_t* pPixel = &pixels[(static_cast<size_t>(y) * 720 + x) * 4];
            if (pPixel[0] == 0 && pPixel[1] == 0 && pPixel[2] == 0)
                continue;
            bounds = bounds[0] < 0 ? std::array<int, 4>{x, y, x, y}
                                   : std::array<int, 4>{std::min(bounds[0], x), bounds[1], std::max(bounds[2], x), y};
        }
    }
    return bounds;
}

// The level draws its picture in the frame's middle three quarters (the rest is black), and the
// head-up display's panels cover the top of it; everything the menu shows, a full window of
// rows, a page's label and its rows, or an opened value, lies inside the picture and below the
// panels, which reach 115 pixels down the frame.
TEST_F(DebugMenuHookup, MenuIsDrawnInsideTheLevelsPictureBelowTheHeadUpDisplay)
{
    constexpr int HUD_BOTTOM = 115;
    for (int i = 0; i < 30; ++i)
        DebugMenuAddInstance(CreateNamed<TAppStateList>(nullptr), "A page of the root");
    struct Case {
        const char* pShown;
        std::vector<uint32_t> keys;
    };
    const Case aCases[] = {
        {"the root's rows around its last", {DEBUG_KEY_UP}},
        {"a page's label and rows", {DEBUG_KEY_RIGHT}},
        {"an opened value", {DEBUG_KEY_RIGHT}},
    };
    const Platform::DeviceViewport picture{0, 60, 720, 360, 0.0f, 1.0f};
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pShown);
        for (uint32_t nKey : c.keys)
            Send(DEBUG_KEY_DOWN, nKey);
        GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
        GraphicsGetDevice()->SetViewport(picture);
        DebugDisplayRender(nullptr, 0);
        const std::array<int, 4> lit = LitBounds(Platform::DisplayReadBackBuffer());
        ASSERT_GE(lit[0], 0) << "nothing drawn";
        EXPECT_GT(lit[1], HUD_BOTTOM);
        EXPECT_LT(lit[2], 720);
        EXPECT_LT(lit[3], 420);
    }
    GraphicsGetDevice()->SetViewport({0, 0, 720, 480, 0.0f, 1.0f});
}

// The menu's place: a full window of rows ends above the picture's bottom; a picture too short
// for it has the menu at its top.
TEST_F(DebugMenuHookup, MenuPlaceFollowsThePicture)
{
    struct Case {
        Platform::DeviceViewport picture;
        int32_t nX;
        int32_t nY;
    };
    const int32_t nRows = (2 * g_nDebugMenuHalfRows + 1) * DebugMenuCellHeight();
    const Case aCases[] = {
        {{0, 60, 720, 360, 0.0f, 1.0f}, 54, 420 - 10 - nRows},
        {{0, 0, 720, 480, 0.0f, 1.0f}, 54, 480 - 10 - nRows},
        {{100, 300, 200, 100, 0.0f, 1.0f}, 154, 310},
    };
    for (const Case& c : aCases) {
        int32_t nX = 0;
        int32_t nY = 0;
        DebugMenuPlace(c.picture, nX, nY);
        EXPECT_EQ(c.nX, nX);
        EXPECT_EQ(c.nY, nY);
    }
}

// Whether the character cell at the column of a row printed from (nX, nY) holds any ink: pixels
// that differ from one another.
bool CellHasInk(const std::vector<uint8_t>& pixels, int32_t nX, int32_t nY, int nColumn)
{
    const int32_t nLeft = nX + nColumn * DebugMenuCellWidth();
    const uint8_t* pFirst = &pixels[(static_cast<size_t>(nY) * 720 + nLeft) * 4];
    for (int32_t y = nY; y < nY + DebugMenuCellHeight(); ++y)
        for (int32_t x = nLeft; x < nLeft + DebugMenuCellWidth(); ++x)
            if (!std::equal(pFirst, pFirst + 3, &pixels[(static_cast<size_t>(y) * 720 + x) * 4]))
                return true;
    return false;
}

// Entered, Save Object reads "Save Object Save": a blank cell between the label and the word,
// closed as well.
TEST_F(DebugMenuHookup, SaveObjectRowHasAGapAfterItsLabel)
{
    TDebugSaveItem item(CreateNamed<TAppStateList>("Thing"), "Thing");
    const int nLabel = static_cast<int>(std::string(item.GetLabel()).size());
    constexpr int32_t X = 100;
    constexpr int32_t Y = 200;
    for (bool bEntered : {true, false}) {
        SCOPED_TRACE(bEntered ? "entered" : "closed");
        item.SetExpanded(bEntered);
        GraphicsClear(0xF3, 0xFF808080, 1.0f, 0);
        item.Draw(X, Y, true, 0);
        const std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
        EXPECT_TRUE(CellHasInk(pixels, X, Y, nLabel - 1)) << "the label's last letter";
        EXPECT_FALSE(CellHasInk(pixels, X, Y, nLabel)) << "the gap";
        EXPECT_TRUE(CellHasInk(pixels, X, Y, nLabel + 1)) << "the S of Save";
    }
    item.SetExpanded(false);
}

// Two points make the segment there and back, one point a segment of no length, none nothing.
TEST_F(DebugMenuHookup, ShortPolygonsDrawOnlyWhatTheirPointsMake)
{
    TestSupport::KitMessages messages;
    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    SetTestCamera();
    const RwV3d aPoints[2] = {{-1.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 5.0f}};
    DebugDrawPolygon(aPoints, 0);
    DebugDrawPolygon(aPoints, 1);
    std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(0, pixels[i]) << "pixel " << i / 4;
    DebugDrawPolygon(aPoints, 2);
    pixels = Platform::DisplayReadBackBuffer();
    EXPECT_EQ(255, pixels[(240 * 720 + 360) * 4]) << "the segment crosses the middle of the screen";
    EXPECT_EQ(0u, messages.Count());
}

// True when a pixel within one of (nX, nY) is lit.
bool LitNear(const std::vector<uint8_t>& pixels, int nX, int nY)
{
    for (int y = nY - 1; y <= nY + 1; ++y)
        for (int x = nX - 1; x <= nX + 1; ++x)
            if (pixels[(static_cast<size_t>(y) * 720 + x) * 4] > 128)
                return true;
    return false;
}

// Without an orientation the circle lies in the x-y plane around its centre; an orientation
// turns it by its transposed rotation, here into the x-z plane, edge-on to the camera.
TEST_F(DebugMenuHookup, CircleLiesInTheXYPlaneOrTheOrientationsTurnedOne)
{
    const RwV3d centre{0.0f, 0.0f, 5.0f};
    // The top of the unturned circle, (0, 1, 5), lies 1/tan(30 degrees)/5 of the half height up.
    const int nTop = 240 - static_cast<int>(240.0f / std::tan(0.5236f) / 5.0f);
    RwMatrix turned{};
    RwMatrixSetIdentity(&turned);
    turned.up = {0.0f, 0.0f, 1.0f};
    turned.at = {0.0f, -1.0f, 0.0f};
    const RwMatrix* apOrientations[] = {nullptr, &turned};
    for (const RwMatrix* pOrientation : apOrientations) {
        SCOPED_TRACE(pOrientation == nullptr ? "no orientation" : "turned");
        GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
        SetTestCamera();
        DebugDrawCircle(&centre, 1.0f, pOrientation);
        std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
        EXPECT_EQ(pOrientation == nullptr, LitNear(pixels, 360, nTop));
        EXPECT_EQ(pOrientation != nullptr, LitNear(pixels, 360, 240));
    }
}

TEST_F(DebugMenuHookup, ColoursAreScaledAndTruncated)
{
    const RwRGBAReal color{0.5f, 1.0f, 0.999f, 0.0f};
    DebugSetTextColor(&color);
    RwRGBA foreground = DebugGetTextColor();
    EXPECT_EQ(127, foreground.red);
    EXPECT_EQ(255, foreground.green);
    EXPECT_EQ(254, foreground.blue);
    EXPECT_EQ(0, foreground.alpha);
    DebugSetTextBackgroundColor(&color);
    EXPECT_EQ(127, DebugGetTextBackgroundColor().red);
    GraphicsClose();
    GraphicsOpen();
    EXPECT_EQ(255, DebugGetTextColor().blue) << "white again when the overlay opens";
    EXPECT_EQ(0, DebugGetTextBackgroundColor().red);
}

// An entered value that cannot be changed is grey and says why Up and Down leave it: the first
// row of a state list's page, its read-only SubStateIndex.
TEST_F(DebugMenuHookup, AnEnteredReadOnlyValueSaysSo)
{
    TAppStateList* pThing = CreateNamed<TAppStateList>("Thing");
    DebugMenuAddInstance(pThing, "Application");
    Send(0x100, 0x27);
    Send(0x100, 0x27);
    Send(0x100, 0x26);
    GraphicsClear(0xF3, 0xFF203040, 1.0f, 0);
    DebugDisplayRender(nullptr, 0);
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Graphics/golden/debug_menu_read_only.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
