// Every instance that the debug menu offers to save, saved as "Save Object" saves it and read back
// over the instance it was saved from, as `tavpkg load` reads a saved object after the packages:
// no assertion, no line, nothing else destroyed, nothing made beside it, and the game still plays.
#include "Game/Graphics/DebugDisplay.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/DemoData.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceHook.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Debugging/DebugCollectionPage.h"
#include "TAV/Debugging/DebugMenu.h"
#include "TAV/Debugging/DebugSaveItem.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// An instance the menu shows, and the page label that names its saved file.
struct TSavable {
    TInstance* pInstance;
    uint32_t nId;
    std::string sPage;
};

// Walks the menu's pages as a designer opens them: each instance once, under the first page that
// shows it; list pages are opened for the instances they hold, and have no Save Object.
void CollectSavable(TDebugInstancePage* pPage, std::set<const TInstance*>& seen, std::vector<TSavable>& savable)
{
    const bool bList = dynamic_cast<TDebugCollectionPage*>(pPage) != nullptr;
    if (!bList) {
        if (pPage->GetInstance() == nullptr || !seen.insert(pPage->GetInstance()).second)
            return;
        savable.push_back({pPage->GetInstance(), pPage->GetInstance()->GetId(), pPage->GetLabel()});
    }
    pPage->SetExpanded(true);
    for (uint32_t i = 0; i < pPage->GetItemCount(); ++i)
        if (auto* pChild = dynamic_cast<TDebugInstancePage*>(pPage->GetItem(i)))
            CollectSavable(pChild, seen, savable);
    pPage->SetExpanded(false);
}

// Every live instance as "<class> <label>".
std::multiset<std::string> LiveInstanceNames()
{
    std::multiset<std::string> live;
    ForEachInstance(
        INSTANCE_LISTS_ALL, ALL_CONTEXTS,
        [](TInstance* pInstance, void* pLive) {
            static_cast<std::multiset<std::string>*>(pLive)->insert(std::string(pInstance->GetInstanceFactory()->GetName()) +
                                                                    " " + LabelInstance(pInstance));
        },
        &live);
    return live;
}

// What is in one set and not in the other, one "<class> <label>" after the other.
std::string Missing(const std::multiset<std::string>& from, const std::multiset<std::string>& in)
{
    std::vector<std::string> missing;
    std::set_difference(from.begin(), from.end(), in.begin(), in.end(), std::back_inserter(missing));
    std::string sText;
    for (const std::string& sInstance : missing)
        sText += sInstance + "; ";
    return sText;
}

// The lines of the debugger output but the save's own and the note that a controller without a
// player gives each time it starts, which it did again.
std::string ErrorLines(const std::string& sOutput)
{
    std::string sLines;
    size_t nAt = 0;
    for (size_t nEnd = sOutput.find('\n'); nEnd != std::string::npos; nAt = nEnd + 1, nEnd = sOutput.find('\n', nAt)) {
        const std::string sLine = sOutput.substr(nAt, nEnd - nAt);
        if (sLine.rfind("Save Object: ", 0) != 0 && sLine.rfind("No current player profile", 0) != 0)
            sLines += sLine + "\n";
    }
    return sLines + sOutput.substr(nAt);
}

// The instances destroyed while it is registered, as "<class> <label>".
class TDestroyedInstances : public TInstanceHook {
public:
    TDestroyedInstances() : TInstanceHook(0) { Register(); }
    void OnInitialize(TInstance*) override {}
    void OnDestroy(TInstance* pInstance) override
    {
        m_sText += std::string(pInstance->GetInstanceFactory()->GetName()) + " " + LabelInstance(pInstance) + "; ";
    }
    const std::string& Text() const { return m_sText; }

private:
    std::string m_sText;
};

class SavedObjectReadBackTest : public DemoDataTest {
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        TestSupport::LoadDemoPackages();
        TerminateGarbage();
        // The game's own page of the application, as its start adds it.
        DebugMenuAddInstance(TApplication::GetSingleton(), "Application");
    }

    static std::vector<TSavable> SavableInstances()
    {
        std::set<const TInstance*> seen;
        std::vector<TSavable> savable;
        TDebugMenu* pMenu = DebugGetMenu();
        for (uint32_t i = 0; pMenu != nullptr && i < pMenu->GetItemCount(); ++i)
            if (auto* pPage = dynamic_cast<TDebugInstancePage*>(pMenu->GetItem(i)))
                CollectSavable(pPage, seen, savable);
        return savable;
    }

    // Saves the instance through its page's Save Object, as the file it writes.
    std::string Save(const TSavable& savable) const
    {
        const TFixedString<256> sPath = TDebugSaveItem::GetSavePath(savable.sPage.c_str());
        TDebugSaveItem save(savable.pInstance, savable.sPage.c_str());
        save.Save();
        return sPath.GetString();
    }

    static void ReadBack(const std::string& sPath)
    {
        TXmlArchive archive;
        archive.LoadWholeFile(GetDataPath(sPath.c_str()), ELoadMode::LOAD_ONTO);
        TerminateGarbage();
    }

    // Saved and read back: no assertion, no line, nothing destroyed or made, and saved again it
    // writes what it wrote.
    void ExpectReadsBackOverItself(const TSavable& savable) const
    {
        SCOPED_TRACE(savable.sPage);
        // A read-back before may have destroyed it.
        if (TInstance::FindInstance(savable.nId) != savable.pInstance) {
            ADD_FAILURE() << "destroyed before its turn";
            return;
        }
        SCOPED_TRACE(savable.pInstance->GetInstanceFactory()->GetName());
        const std::multiset<std::string> before = LiveInstanceNames();
        const uint32_t nPages = DebugGetMenu()->GetItemCount();
        TestSupport::ExpectAssertions assertions;
        TestSupport::DebugOutputCapture output;
        TDestroyedInstances destroyed;
        const std::string sPath = Save(savable);
        const std::string sSaved = m_Drive.ReadFile(sPath);
        ReadBack(sPath);
        EXPECT_EQ(0u, assertions.Count()) << assertions.Expressions();
        EXPECT_EQ("", ErrorLines(output.Text())) << "only the save's own line";
        // Read back, it is what it was: saved again, it writes the same document.
        Save(savable);
        EXPECT_EQ(sSaved, m_Drive.ReadFile(sPath));
        EXPECT_EQ("", destroyed.Text());
        const std::multiset<std::string> after = LiveInstanceNames();
        EXPECT_EQ("", Missing(before, after)) << "gone";
        EXPECT_EQ("", Missing(after, before)) << "made";
        EXPECT_EQ(nPages, DebugGetMenu()->GetItemCount()) << "the menu's pages";
    }

    static void Play(int nFrames)
    {
        auto* pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        ASSERT_NE(nullptr, pLevel);
        for (int i = 0; i < nFrames; ++i) {
            pLevel->BeginFrame(STEP);
            pLevel->Update(STEP);
            pLevel->EndFrame(STEP);
            TerminateGarbage();
        }
    }

    static constexpr float STEP = 0.1f;
    static constexpr int FRAMES = 40;
};

// Loaded as tavpkg loads the packages before the saved object.
TEST_F(SavedObjectReadBackTest, EachSavedInstanceReadsBackOverItself)
{
    const std::vector<TSavable> savable = SavableInstances();
    ASSERT_GT(savable.size(), 20u);
    for (const TSavable& each : savable)
        ExpectReadsBackOverItself(each);
    // And the level plays on.
    auto* pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
    ASSERT_NE(nullptr, pLevel);
    pLevel->Start();
    Play(FRAMES);
}

} // namespace
