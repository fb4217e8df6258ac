// What the head-up display's classes and the camera actors declare: each factory's name, base,
// priority and allocation, and each class's own properties as the debug browser sees them, the
// last declared first, with their value types, accepted classes and whether they can be set.
#include "Game/Main/Actors/CameraActor.h"
#include "Game/Main/Actors/CameraFreeActor.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/InputControllerCameraFree.h"
#include "Game/Main/Actors/ScreenRectangle.h"
#include "Game/Main/HUD/HUD.h"
#include "Game/Main/HUD/HUDSide.h"
#include "Game/Main/SceneElements/SceneHUDBody.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/PropertyDeclaration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One member reduced to plain values, so that a whole member list can be compared with an expected
// table in a single EXPECT_EQ.
struct TDeclared {
    std::string sName;
    EPropertyType eType;
    uint32_t nClassId; // of the accepted class; 0 for a value or a list
    bool bSettable;

    // Vector equality uses this, so a changed type, accepted class or read-only flag fails a test
    // just as a changed name or order does.
    bool operator==(const TDeclared&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when it prints a mismatch, so it has to stay
// in the namespace of TDeclared; without it a failure would show the entries as raw bytes.
std::ostream& operator<<(std::ostream& out, const TDeclared& declared)
{
    return out << declared.sName << " type " << declared.eType << " class " << declared.nClassId
               << (declared.bSettable ? " settable" : " read-only");
}

// The class's own members in the order of its member list.
std::vector<TDeclared> OwnMembers(const TMemberList* pList)
{
    // The list itself must exist, as it is dereferenced at once, but it may hold no nodes: the
    // loop then ends before its first step and the result is empty, which the TCameraActor check
    // relies on.
    std::vector<TDeclared> aMembers;
    for (TFactoryNode* pNode = pList->m_pFirst; pNode != nullptr; pNode = pNode->GetNext()) {
        // A member with a container is a list, and the cast is skipped for it; for a plain value
        // the cast gives null. Both therefore get class 0, while a single link such as "Fighter"
        // gets the id of the class it accepts.
        const auto* pPointer = pNode->GetContainer() == nullptr ? dynamic_cast<TPointerDeclaration*>(pNode) : nullptr;
        const uint32_t nClassId = pPointer != nullptr ? pPointer->GetAcceptedClassId() : 0;
        // The flag is inverted here: a node that reports itself read-only is stored with bSettable
        // false.
        aMembers.push_back({pNode->GetName(), pNode->GetType(), nClassId, !pNode->IsReadOnly()});
    }
    return aMembers;
}

// The declarations in the order of the class's declaration block.
std::vector<TDeclared> InDeclarationOrder(std::vector<TDeclared> aMembers)
{
    // The member list starts with the last declaration, so THUDSide's runs from "Backdrops" to
    // "HUD"; copying it through reverse iterators lets the tables below read from "HUD" down to
    // "Backdrops".
    return {aMembers.rbegin(), aMembers.rend()};
}

TEST(HUDDeclarations, FactoriesHaveTheirNamesBasesPrioritiesAndAllocation)
{
    struct Case {
        TFactory* pFactory;
        const char* pName;
        // Compared by address, so the parent must be this very factory object and not merely one
        // of the same name.
        TFactory* pBase;
        int32_t nPriority;
    };
    const Case aCases[] = {
        {THUD::GetFactory(), "THUD", FindFactory("TInstance"), 0},
        {THUDSide::GetFactory(), "THUDSide", FindFactory("TInstance"), 0},
        {TCameraActor::GetFactory(), "TCameraActor", TActor::GetFactory(), 1000},
        {TCameraFreeActor::GetFactory(), "TCameraFreeActor", TActor::GetFactory(), 1000},
        {TSceneHUDBody::GetFactory(), "TSceneHUDBody", TSceneBody::GetFactory(), 5000},
        {TScreenRectangle::GetFactory(), "TScreenRectangle", FindFactory("TInstance"), 0},
    };
    for (const Case& c : aCases) {
        // The checks below are shared by every row, so the trace is what tells which class failed.
        SCOPED_TRACE(c.pName);
        EXPECT_STREQ(c.pName, c.pFactory->GetName());
        EXPECT_EQ(c.pBase, c.pFactory->GetParent());
        EXPECT_EQ(c.nPriority, c.pFactory->GetPriority());
        EXPECT_EQ(FACTORY_MODE_HEAP, c.pFactory->GetMode()) << "one at a time on the heap";
    }
}

TEST(HUDDeclarations, ThePanelsLinksAreReadOnlyInTheBrowser)
{
    // The power-up plane and slider and the three bars all accept this one class.
    const uint32_t nBody = TSceneHUDBody::GetClassId();
    const std::vector<TDeclared> aExpected = {
        {"HUD", PROPERTY_POINTER, THUD::GetClassId(), false},
        {"Fighter", PROPERTY_POINTER, TFighterActor::GetClassId(), false},
        {"PowerupPickupPlane", PROPERTY_POINTER, nBody, false},
        {"PowerupPickupSlider", PROPERTY_POINTER, nBody, false},
        {"SpecialPickupPlanes", PROPERTY_POINTER, 0, false},
        {"SpecialPickupSliders", PROPERTY_POINTER, 0, false},
        {"OrganicBar", PROPERTY_POINTER, nBody, false},
        {"MechanicBar", PROPERTY_POINTER, nBody, false},
        {"HealthBar", PROPERTY_POINTER, nBody, false},
        {"LifePlanes", PROPERTY_POINTER, 0, false},
        {"Backdrops", PROPERTY_POINTER, 0, false},
    };
    EXPECT_EQ(aExpected, InDeclarationOrder(OwnMembers(THUDSide::GetMemberList())));
    // Class 0 in the table would also fit a pointer member that is no TPointerDeclaration, so the
    // container is checked separately to prove that these four are lists.
    for (const char* pList : {"SpecialPickupPlanes", "SpecialPickupSliders", "LifePlanes", "Backdrops"})
        EXPECT_NE(nullptr, FindMember(THUDSide::GetMemberList(), pList)->GetContainer()) << pList;
}

TEST(HUDDeclarations, OnlyTheDisplaysRatesCanBeSetInTheBrowser)
{
    // A link, a list and a file name are read-only here, while the three speeds are settable; a
    // new property must be added at its place in the declaration order.
    const std::vector<TDeclared> aExpected = {
        {"HUDSides", PROPERTY_POINTER, 0, false},
        {"SceneRoot", PROPERTY_POINTER, TSceneRoot::GetClassId(), false},
        {"Camera", PROPERTY_POINTER, TSceneCamera::GetClassId(), false},
        {"LifeTextureFilename", PROPERTY_STRING, 0, false},
        {"SliderChangeSpeed", PROPERTY_REAL, 0, true},
        {"SideFadeInSpeed", PROPERTY_REAL, 0, true},
        {"SideFadeOutSpeed", PROPERTY_REAL, 0, true},
    };
    EXPECT_EQ(aExpected, InDeclarationOrder(OwnMembers(THUD::GetMemberList())));
    // As with the panel's lists, the 0 in the table does not prove a list by itself; the container
    // does.
    EXPECT_NE(nullptr, FindMember(THUD::GetMemberList(), "HUDSides")->GetContainer());
}

TEST(HUDDeclarations, TheCameraActorsDeclareTheFreeCamerasControllerAlone)
{
    EXPECT_TRUE(OwnMembers(TCameraActor::GetMemberList()).empty());
    const std::vector<TDeclared> aExpected = {
        {"InputController", PROPERTY_POINTER, TInputControllerCameraFree::GetClassId(), true},
    };
    // No reversal is needed, since a list of one member reads the same both ways. Unlike the links
    // of the panel and the display, this one is settable.
    EXPECT_EQ(aExpected, OwnMembers(TCameraFreeActor::GetMemberList()));
}

TEST(HUDDeclarations, TheHUDBodyAndTheScreenRectangleDeclareTheirValues)
{
    const std::vector<TDeclared> aBody = {{"BlendColor", PROPERTY_COLOR, 0, true},
                                          {"TextureShift", PROPERTY_REAL, 0, true}};
    EXPECT_EQ(aBody, InDeclarationOrder(OwnMembers(TSceneHUDBody::GetMemberList())));
    // Position, colour, visibility and the texture's file name can be set, but size, alignment and
    // the two viewport vectors are read-only. None is a pointer, so each has class 0.
    const std::vector<TDeclared> aRectangle = {
        {"TextureFileName", PROPERTY_STRING, 0, true}, {"PosX", PROPERTY_REAL, 0, true},
        {"PosY", PROPERTY_REAL, 0, true},             {"Width", PROPERTY_REAL, 0, false},
        {"Height", PROPERTY_REAL, 0, false},          {"Alignment", PROPERTY_ENUM, 0, false},
        {"Color", PROPERTY_COLOR, 0, true},           {"ViewportLeftTop", PROPERTY_VECTOR, 0, false},
        {"ViewportSize", PROPERTY_VECTOR, 0, false},  {"IsVisible", PROPERTY_BOOLEAN, 0, true},
    };
    EXPECT_EQ(aRectangle, InDeclarationOrder(OwnMembers(TScreenRectangle::GetMemberList())));
}

} // namespace
