// The instance browser: pages built from declared properties, editing, Save Object, and pages
// that go when their instances die.
#include "TAV/Debugging/DebugBrowserPage.h"

#include "Platform/System/DebugOutput.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Debugging/DebugCollectionPage.h"
#include "TAV/Debugging/DebugPropertyItem.h"
#include "TAV/Debugging/DebugSaveItem.h"
#include "TAV/Debugging/DocumentDesigner.h"
#include "TAV/Debugging/MenuProvidingInstance.h"
#include "TAV/Design/PropertyTestClasses.h"

#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"
#include "Support/FileSizeLimit.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using testing::HasSubstr;

// An instance that brings its own menu entry and names its own document, saved with a companion.
class TTestDocument : public TInstance, public IDocumentDesigner, public IMenuProvidingInstance {
    // The macro also declares the QueryInterface that is defined below the class.
    TAV_DECLARE_CLASS(TTestDocument);

public:
    // Takes the place of the page's label when the file name is made: a page labelled "Page" over
    // this instance saves to Level1.xml_checkout.
    const char* GetDocumentFileName() override { return "Level1.xml"; }
    // Puts the companion into the same save, under its own id. Without a companion the selection
    // stays as it was.
    void AddToSelection(TInstanceMap* pSelection) override
    {
        if (m_pCompanion != nullptr)
            pSelection->Set(m_pCompanion->GetId(), m_pCompanion);
    }
    // Makes a new page on each call. It shows up as the first entry of the instance's browser
    // page, ahead of the properties.
    TDebugMenuItem* CreateMenuItem() override
    {
        auto* pItem = new TDebugMenuPage();
        pItem->SetLabel("Custom");
        return pItem;
    }

    // Set by the test and not owned; NULL means that the document is saved without a companion.
    TInstance* m_pCompanion = nullptr;
};

// Answers for the class itself and for the two interfaces it adds. The inner cast picks the base
// through which IGeneric is reached, so the caller gets the pointer that belongs to the id it
// asked for.
IGeneric* TTestDocument::QueryInterface(uint32_t nClassId)
{
    if (nClassId == GetClassId())
        return static_cast<IGeneric*>(static_cast<TInstance*>(this));
    if (nClassId == IDocumentDesigner::GetClassId())
        return static_cast<IGeneric*>(static_cast<IDocumentDesigner*>(this));
    if (nClassId == IMenuProvidingInstance::GetClassId())
        return static_cast<IGeneric*>(static_cast<IMenuProvidingInstance*>(this));
    // Ids that are not handled here are left to the base class.
    return TInstance::QueryInterface(nClassId);
}
TAV_IMPLEMENT_CLASS_REGISTRATION(TTestDocument, TInstance, FACTORY_PRIORITY_DATA, 1, nullptr, nullptr);

namespace {

// Gives each test an entered root page to hang browser pages on, and one named instance with
// properties to browse. Keys are sent to the root, which hands them down to whatever is entered.
class DebugBrowserTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        // The object model has to stand before CreateNamed can make an instance in it.
        ObjectModelTest::SetUp();
        m_Root.Open();
        // Nothing above this root could enter it, so it is marked as entered by hand.
        m_Root.SetExpanded(true);
        m_pValues = CreateNamed<TTestValues>("Values");
    }

    void TearDown() override
    {
        // Closes the root first, so that the pages still on it go while the object model that they
        // are hooked into exists.
        m_Root.Close();
        ObjectModelTest::TearDown();
    }

    // The root owns the page from AddItem on. The returned pointer also goes stale when pInstance
    // dies, since the page is deleted with it.
    TDebugBrowserPage* AddPage(TInstance* pInstance, const char* pName)
    {
        auto* pPage = new TDebugBrowserPage(pInstance);
        pPage->Open();
        pPage->SetLabel(pName);
        m_Root.AddItem(pPage);
        return pPage;
    }

    // The labels of a list's items, in order.
    static std::vector<std::string> Labels(const TDebugMenuList* pList)
    {
        std::vector<std::string> labels;
        for (uint32_t i = 0; i < pList->GetItemCount(); ++i)
            labels.emplace_back(pList->GetItem(i)->GetLabel());
        return labels;
    }

    // Moves the selection of the entered page to the entry and enters it.
    static TDebugMenuItem* Enter(TDebugMenuPage* pPage, const char* pLabel)
    {
        // The first entry with the label wins. The page must be entered and none of its entries
        // may be, or the keys below would go to that entry instead of moving the selection.
        for (uint32_t i = 0; i < pPage->GetItemCount(); ++i) {
            if (std::string(pPage->GetItem(i)->GetLabel()) != pLabel)
                continue;
            // Page Up selects entry 0 from wherever the selection was, and i steps down then reach
            // the entry: for the third one, i is 2 and Down is sent twice.
            pPage->OnPageUp();
            for (uint32_t j = 0; j < i; ++j)
                pPage->OnDown();
            pPage->OnRight();
            return pPage->GetItem(i);
        }
        // A missing label fails the test here, and the NULL lets the caller's own ASSERT stop it.
        ADD_FAILURE() << "no entry " << pLabel;
        return nullptr;
    }

    // Marking alone leaves the destruction to the next collection. Running that at once means the
    // instance is gone, and its hooks have been called, when this returns.
    static void Destroy(TInstance* pInstance)
    {
        MarkAsGarbage(pInstance);
        TerminateGarbage();
    }

    TDebugMenuPage m_Root;
    // A test that destroys this instance has to clear or replace the pointer before using it
    // again.
    TTestValues* m_pValues = nullptr;
};

TEST_F(DebugBrowserTest, EnteringBuildsOneEntryPerShownPropertyAndSaveObjectLast)
{
    TDebugBrowserPage* pPage = AddPage(m_pValues, "Values");
    // Right enters the selected page, here the only one. Its entries are built at this moment, not
    // when the page was added.
    m_Root.OnRight();
    ASSERT_TRUE(pPage->IsExpanded());
    std::vector<std::string> labels = Labels(pPage);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ("Save Object", labels.back());
    EXPECT_THAT(labels, testing::Contains("Integer"));
    EXPECT_THAT(labels, testing::Contains("Targets"));
    EXPECT_THAT(labels, testing::Not(testing::Contains("Target"))) << "a NULL pointer shows no row";
    EXPECT_EQ(0u, pPage->GetSelection());
    for (uint32_t i = 0; i < pPage->GetItemCount(); ++i)
        EXPECT_TRUE(pPage->GetItem(i)->IsSelected()) << "entries are selected while the page is entered";

    // No entry is entered, so Left closes the page itself and not something inside it.
    m_Root.OnLeft();
    EXPECT_FALSE(pPage->IsExpanded());
    EXPECT_EQ(0u, pPage->GetItemCount()) << "leaving deletes the entries";

    TTestThing* pThing = CreateNamed<TTestThing>("Thing");
    // Set while the page is closed, so that the row can come only from building the entries anew.
    m_pValues->SetTarget(pThing);
    m_Root.OnRight();
    auto* pTarget = dynamic_cast<TDebugInstancePage*>(Enter(pPage, "Target"));
    ASSERT_NE(nullptr, pTarget) << "entering again rebuilds from the current pointers";
    EXPECT_EQ(pThing, pTarget->GetInstance());
    EXPECT_EQ(1, pPage->CountPages(pThing));
}

TEST_F(DebugBrowserTest, CollectionShowsItsInstancesByIndexAndName)
{
    TTestThing* pFirst = CreateNamed<TTestThing>("First");
    // Made without a name, so that its row has to fall back to the class and the id.
    TTestThing* pThird = Create<TTestThing>();
    pThird->Initialize(false);
    // The NULL in the middle shows that the numbers are positions in the collection: the rows read
    // 0 and 2, with no row for 1.
    m_pValues->GetTargets() = {pFirst, nullptr, pThird};
    TDebugBrowserPage* pPage = AddPage(m_pValues, "Values");
    m_Root.OnRight();
    auto* pTargets = dynamic_cast<TDebugCollectionPage*>(Enter(pPage, "Targets"));
    ASSERT_NE(nullptr, pTargets);
    char sThird[64];
    // The id is padded to eight hexadecimal digits. The text takes 24 characters and its
    // terminator, well within the 64.
    std::snprintf(sThird, sizeof(sThird), "2 - TTestThing $%08X", pThird->GetId());
    EXPECT_EQ((std::vector<std::string>{"0 - First", sThird}), Labels(pTargets))
        << "the NULL element counts but shows nothing; an unnamed one shows its class and id";
}

TEST_F(DebugBrowserTest, UpOnAnIntegerStepsItAndTellsEveryInstance)
{
    m_pValues->SetInteger(5);
    // Stands for any other instance: it is neither shown nor changed, yet it counts the one step
    // made so far.
    TTestThing* pWatcher = Create<TTestThing>();
    TDebugBrowserPage* pPage = AddPage(m_pValues, "Values");
    m_Root.OnRight();
    auto* pInteger = dynamic_cast<TDebugPropertyItem*>(Enter(pPage, "Integer"));
    ASSERT_NE(nullptr, pInteger);
    ASSERT_TRUE(pInteger->IsExpanded());
    m_Root.OnUp();
    EXPECT_EQ(6, m_pValues->GetInteger());
    EXPECT_EQ(1, pWatcher->m_nChanges);
    // Two steps down from 6 give 4.
    m_Root.OnDown();
    m_Root.OnDown();
    EXPECT_EQ(4, m_pValues->GetInteger());
    // Page Up steps by ten, from 4 to 14.
    pInteger->OnPageUp();
    EXPECT_EQ(14, m_pValues->GetInteger());

    // Typing replaces the value.
    pInteger->OnBeginEdit();
    // Editing starts with the current value as its text, and the first typed character replaces
    // that text instead of being added to it.
    EXPECT_STREQ("14", pInteger->GetEditText());
    pInteger->OnChar('7');
    EXPECT_STREQ("7", pInteger->GetEditText());
    pInteger->OnUp();
    EXPECT_EQ(14, m_pValues->GetInteger()) << "no steps while typing";
    // The newline takes over the typed text as the value and ends the edit.
    pInteger->OnChar('\n');
    EXPECT_EQ(7, m_pValues->GetInteger());
    EXPECT_FALSE(pInteger->IsEditing());

    m_Root.OnLeft();
    EXPECT_FALSE(pInteger->IsExpanded()) << "Left on the first component leaves the row";
    EXPECT_TRUE(pPage->IsExpanded());
}

TEST_F(DebugBrowserTest, TypedTextStopsAtTwentyCharacters)
{
    TDebugPropertyItem* pItem = nullptr;
    TDebugBrowserPage* pPage = AddPage(m_pValues, "Values");
    m_Root.OnRight();
    pItem = dynamic_cast<TDebugPropertyItem*>(Enter(pPage, "Integer"));
    ASSERT_NE(nullptr, pItem);
    pItem->OnBeginEdit();
    // Thirty characters are sent and twenty are kept. Letters are taken too, although the property
    // is an integer.
    for (int i = 0; i < 30; ++i)
        pItem->OnChar('a');
    EXPECT_EQ(std::string(20, 'a'), pItem->GetEditText());
    pItem->OnCancel();
    EXPECT_FALSE(pItem->IsEditing());
}

// Adds a drive folder to the browser, so that what Save Object writes to D: can be read back and
// its files counted.
class DebugSaveTest : public DebugBrowserTest {
protected:
    // Enters the Save Object entry of a page over the values and saves with Up.
    void SaveFromPage(const char* pPageName)
    {
        TDebugBrowserPage* pPage = AddPage(m_pValues, pPageName);
        // The new page was added last, so Page Down selects it among the pages of earlier saves.
        // The root must have no entered page at this point, or that page would get the key.
        m_Root.OnPageDown();
        m_Root.OnRight();
        // A failing ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(pPage->IsExpanded());
        pPage->OnUp(); // wraps to Save Object
        ASSERT_STREQ("Save Object", pPage->GetItem(pPage->GetSelection())->GetLabel());
        // Right only enters the entry. The Up after it does the save.
        pPage->OnRight();
        pPage->OnUp();
    }

    // Maps a file name on D: to its path in the host's folder, for checks that go past the game's
    // own file access.
    std::filesystem::path Host(const char* pName) const { return std::filesystem::path(m_Drive.HostFolder()) / pName; }

    // As a member it exists before SetUp and until after TearDown, so it covers everything a test
    // saves.
    TestSupport::DataDrive m_Drive;
};

TEST_F(DebugSaveTest, SaveWritesThePageNameDotXmlWhenItMayBeWritten)
{
    m_pValues->SetInteger(42);
    // The file has to be there and writable for the save to take the plain name; otherwise it goes
    // to Application.xml_checkout.
    m_Drive.WriteFile("Application.xml", "old");
    TestSupport::DebugOutputCapture output;
    SaveFromPage("Application");
    EXPECT_EQ("Save Object: D:\\Application.xml written\n", output.Text());
    std::string sSaved = m_Drive.ReadFile("Application.xml");
    EXPECT_THAT(sSaved, HasSubstr("<tavDocument"));
    EXPECT_THAT(sSaved, HasSubstr("Partial"));
    EXPECT_THAT(sSaved, HasSubstr("<TTestValues ID=\"Values\""));
    EXPECT_THAT(sSaved, HasSubstr("42"));
    EXPECT_FALSE(std::filesystem::exists(Host("Application.xml_checkout")));
}

// Save Object names in the instance's element the values that the menu changed, stepped or typed:
// one stepped away and back is none, and an instance made again under the same ID starts with
// none.
TEST_F(DebugSaveTest, SaveNamesTheValuesTheMenuChanged)
{
    m_pValues->SetInteger(5);
    TDebugBrowserPage* pPage = AddPage(m_pValues, "Values");
    m_Root.OnRight();
    // Saves directly, without the menu's keys. Changes.xml does not exist, so each save goes to
    // the checkout name and replaces the one before. m_pValues is read on each call, so the lambda
    // follows the new instance made further down.
    const auto Saved = [this] {
        TDebugSaveItem(m_pValues, "Changes").Save();
        return m_Drive.ReadFile("Changes.xml_checkout");
    };
    // SetInteger(5) was called by the test and not through the menu, so it does not count as a
    // change.
    EXPECT_THAT(Saved(), HasSubstr("<TTestValues ID=\"Values\" Context=\"0\" Changed=\"\">"));
    auto* pInteger = dynamic_cast<TDebugPropertyItem*>(Enter(pPage, "Integer"));
    ASSERT_NE(nullptr, pInteger);
    m_Root.OnUp();
    EXPECT_THAT(Saved(), HasSubstr("<TTestValues ID=\"Values\" Context=\"0\" Changed=\"Integer\">"));
    // Goes from 6 back to 5, the value before the first step, so the name drops out of the list
    // again.
    m_Root.OnDown();
    EXPECT_THAT(Saved(), HasSubstr("Changed=\"\">")) << "stepped back to what it was";
    pInteger->OnBeginEdit();
    pInteger->OnChar('9');
    pInteger->OnChar('\n');
    EXPECT_THAT(Saved(), HasSubstr("Changed=\"Integer\">"));

    // The first Left leaves the Integer row and the second leaves the page.
    m_Root.OnLeft();
    m_Root.OnLeft();
    Destroy(m_pValues);
    m_pValues = CreateNamed<TTestValues>("Values");
    // The same value as the one typed before. The list still stays empty, because the record of
    // changes went with the old instance and is not kept by ID.
    m_pValues->SetInteger(9);
    EXPECT_THAT(Saved(), HasSubstr("Changed=\"\">"));
}

TEST_F(DebugSaveTest, SaveWritesCheckoutWhenTheFileIsMissingOrReadOnly)
{
    // Application.xml was not written beforehand, which is the case of the missing file.
    SaveFromPage("Application");
    EXPECT_FALSE(std::filesystem::exists(Host("Application.xml")));
    EXPECT_THAT(m_Drive.ReadFile("Application.xml_checkout"), HasSubstr("<TTestValues ID=\"Values\""));

    // Backs out of the entry and the page, so that the keys of the next SaveFromPage reach the
    // root again.
    m_Root.OnLeft();
    m_Root.OnLeft();
    m_Root.OnLeft();

    // Read-only is the file's mode, whoever runs the game (root may write any file).
    m_Drive.WriteFile("Locked.xml", "checked in");
    using std::filesystem::perms;
    // Replaces the mode with read bits alone. It has to follow WriteFile, which could not be
    // relied on to fill a file without write permission.
    std::filesystem::permissions(Host("Locked.xml"), perms::owner_read | perms::group_read | perms::others_read);
    TestSupport::DebugOutputCapture output;
    SaveFromPage("Locked");
    EXPECT_EQ("checked in", m_Drive.ReadFile("Locked.xml"));
    EXPECT_THAT(m_Drive.ReadFile("Locked.xml_checkout"), HasSubstr("<TTestValues"));
    EXPECT_EQ("Save Object: D:\\Locked.xml_checkout written\n", output.Text());
}

// A file that cannot be written is named with the cause, in one line, and asserts nothing; the
// file that was there stays whole, with nothing left beside it, also when the writing stops in the
// middle (the size limit of "ulimit -f", under which the save is bigger than the limit).
TEST_F(DebugSaveTest, SaveThatCannotWriteNamesTheFileAndTheCauseAndKeepsTheOldFile)
{
    // Full.xml exists and may be written, so the save goes for it directly and then runs into the
    // size limit.
    m_Drive.WriteFile("Full.xml", "the saved document before");
    // A folder takes the checkout name. Folder.xml itself is missing, so the save turns to exactly
    // that name and cannot open it as a file.
    std::filesystem::create_directory(Host("Folder.xml_checkout"));
    struct TCase {
        const char* pPage;
        size_t nSizeLimit; // 0: none
        const char* pLine;
    };
    const TCase aCases[] = {
        {"Full", 64, "Save Object: D:\\Full.xml cannot be written (File too large)\n"},
        {"Folder", 0, "Save Object: D:\\Folder.xml_checkout cannot be written (Is a directory)\n"},
    };
    for (const TCase& test : aCases) {
        SCOPED_TRACE(test.pPage);
        TestSupport::DebugOutputCapture output;
        {
            // The limit lasts for this inner block only, so it is lifted again before the checks.
            // Without a limit in the case, the optional stays empty.
            std::optional<TestSupport::FileSizeLimit> limit;
            if (test.nSizeLimit != 0)
                limit.emplace(test.nSizeLimit);
            SaveFromPage(test.pPage);
        }
        // Compares the whole output, so a second line or an assertion's text in it would fail as
        // well.
        EXPECT_EQ(test.pLine, output.Text());
        m_Root.OnLeft();
        m_Root.OnLeft();
        m_Root.OnLeft();
    }
    EXPECT_EQ("the saved document before", m_Drive.ReadFile("Full.xml"));
    EXPECT_TRUE(std::filesystem::is_directory(Host("Folder.xml_checkout")));
    // Two entries are expected, Full.xml and the folder Folder.xml_checkout. A third would be a
    // working file of the save.
    size_t nEntries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Drive.HostFolder())) {
        // Keeps the compiler from warning of an unused variable; only the count matters.
        static_cast<void>(entry);
        ++nEntries;
    }
    EXPECT_EQ(2u, nEntries) << "a file of the save's own was left behind";
}

// Each save that a person asks for says so on the console, however often the same save is asked
// for in a row: none is folded into a count of repeats.
TEST_F(DebugSaveTest, EverySaveShowsItsResultOnTheConsole)
{
    m_Drive.WriteFile("Application.xml", "old");
    TDebugBrowserPage* pPage = AddPage(m_pValues, "Application");
    m_Root.OnPageDown();
    m_Root.OnRight();
    pPage->OnUp(); // wraps to Save Object
    // Enters Save Object without saving yet, so that the three saves below are single key presses
    // in a row.
    pPage->OnRight();
    Platform::DebugOutputFlush(); // the console's folding starts afresh
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        pPage->OnUp();
    // Brings out anything the console still holds back, such as a count of repeats, before the
    // captured text is taken.
    Platform::DebugOutputFlush();
    const std::string sConsole = testing::internal::GetCapturedStderr();
    EXPECT_EQ("Save Object: D:\\Application.xml written\nSave Object: D:\\Application.xml written\n"
              "Save Object: D:\\Application.xml written\n",
              sConsole);
}

TEST_F(DebugSaveTest, HostileNamesSaveAsPlainFilesInTheDriveFolder)
{
    struct TCase {
        const char* pName;
        const char* pFile;
    };
    // Separators and colons become underscores, and so does a dot at the start; other dots stay.
    // "..\..\escape" turns into "_", ".", "_", "..", "_" and "escape", which is "_._.._escape".
    // None of the plain files exists, hence the checkout ending.
    const TCase aCases[] = {
        {"..\\..\\escape", "_._.._escape.xml_checkout"},
        {"../up", "_._up.xml_checkout"},
        {"C:\\Windows\\x", "C__Windows_x.xml_checkout"},
        {"Data/sub", "Data_sub.xml_checkout"},
        {".hidden", "_hidden.xml_checkout"},
    };
    for (const TCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        EXPECT_STREQ(test.pFile, TDebugSaveItem::GetSavePath(test.pName).GetString());
        SaveFromPage(test.pName);
        EXPECT_TRUE(std::filesystem::exists(Host(test.pFile)));
        m_Root.OnLeft();
        m_Root.OnLeft();
        m_Root.OnLeft();
    }
    size_t nEntries = 0;
    // Walks subfolders too: a name that had made a folder would show an entry whose parent is not
    // the drive's folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Drive.HostFolder())) {
        EXPECT_EQ(m_Drive.HostFolder(), entry.path().parent_path().string()) << entry.path();
        ++nEntries;
    }
    // One file for each case: two names that ended up as the same file, or one written elsewhere,
    // would leave the count short.
    EXPECT_EQ(std::size(aCases), nEntries);
}

TEST_F(DebugSaveTest, InstanceThatDesignsItsDocumentNamesTheFileAndTheCompanions)
{
    auto* pDocument = CreateNamed<TTestDocument>("Level1");
    pDocument->m_pCompanion = m_pValues;
    // The label differs from the document's name, so the file written shows which of the two was
    // used.
    TDebugBrowserPage* pPage = AddPage(pDocument, "Page");
    m_Root.OnPageDown();
    m_Root.OnRight();
    ASSERT_STREQ("Custom", pPage->GetItem(0)->GetLabel()) << "the instance's own entry comes first";
    // Wraps from the custom entry to Save Object at the end.
    pPage->OnUp();
    pPage->OnRight();
    pPage->OnUp();
    std::string sSaved = m_Drive.ReadFile("Level1.xml_checkout");
    EXPECT_THAT(sSaved, HasSubstr("<TTestDocument ID=\"Level1\""));
    EXPECT_THAT(sSaved, HasSubstr("<TTestValues ID=\"Values\""));
    EXPECT_FALSE(std::filesystem::exists(Host("Page.xml_checkout")));
}

TEST_F(DebugBrowserTest, PageGoesWhenItsInstanceDies)
{
    TTestThing* pOther = CreateNamed<TTestThing>("Other");
    TDebugBrowserPage* pValuesPage = AddPage(m_pValues, "Values");
    AddPage(pOther, "Other");
    // Counted with both pages in place, so the loss of one page's hook shows as one less.
    int nHooks = GetInstanceHooks().GetCount();
    m_Root.OnRight();
    ASSERT_TRUE(pValuesPage->IsExpanded());

    Destroy(m_pValues);
    // From here on both m_pValues and pValuesPage point to deleted objects, so the checks go
    // through the root.
    m_pValues = nullptr;
    ASSERT_EQ((std::vector<std::string>{"Other"}), Labels(&m_Root));
    EXPECT_TRUE(m_Root.GetItem(0)->IsExpanded()) << "the root enters its new first page";
    EXPECT_EQ(nHooks - 1, GetInstanceHooks().GetCount());
}

TEST_F(DebugBrowserTest, SubPageGoesWhenItsInstanceDiesAndTheParentEntersItsNewFirst)
{
    TTestThing* pThing = CreateNamed<TTestThing>("Thing");
    m_pValues->SetTarget(pThing);
    // The same instance is now shown in two places, as the Target row and inside the collection.
    m_pValues->GetTargets() = {pThing};
    TDebugBrowserPage* pPage = AddPage(m_pValues, "Values");
    m_Root.OnRight();
    auto* pTargets = dynamic_cast<TDebugCollectionPage*>(Enter(pPage, "Targets"));
    ASSERT_NE(nullptr, pTargets);
    // The root passes Right through the page to the entered collection, which enters its first
    // element.
    m_Root.OnRight();
    ASSERT_TRUE(pTargets->GetItem(0)->IsExpanded());
    EXPECT_EQ(2, pPage->CountPages(pThing)) << "the Target row and the list's entry";

    // The values let go of the instance before it dies, so no property is left pointing at it.
    m_pValues->GetTargets().clear();
    m_pValues->SetTarget(nullptr);
    Destroy(pThing);
    EXPECT_EQ(0, pPage->CountPages(pThing));
    // The collection page belongs to the values, which live on, so it stays and only loses its
    // entry.
    EXPECT_EQ(0u, pTargets->GetItemCount());
    EXPECT_THAT(Labels(pPage), testing::Not(testing::Contains("Target")));
    // Drawing walks every row: no page of the dead instance is left to read it.
    m_Root.Draw(0, 0, true, UINT32_MAX);
}

// A hook that destroys another instance from its OnDestroy, while the walk of the hooks for the
// first goes on: the nested walk may remove pages, and hooks, that the outer walk reaches next.
class TChainedDestroy final : public TInstanceHook {
public:
    TChainedDestroy(TInstance* pTrigger, TInstance* pVictim) : TInstanceHook(10), m_pTrigger(pTrigger), m_pVictim(pVictim)
    {
        // Joins the hooks on construction, so the place where a test constructs this object
        // decides when it is called.
        Register();
    }
    void OnInitialize(TInstance*) override {}
    void OnDestroy(TInstance* pInstance) override
    {
        if (pInstance == m_pTrigger && m_pVictim != nullptr) {
            // The member is cleared before the victim is marked, because the destruction calls
            // this hook again from inside MarkAsGarbage. By then m_pVictim no longer names an
            // instance that is going away.
            TInstance* pVictim = m_pVictim;
            m_pVictim = nullptr;
            // During a garbage collection this destroys at once.
            MarkAsGarbage(pVictim);
        }
    }

private:
    // Only compared with the instance being destroyed, not read through.
    TInstance* m_pTrigger;
    // NULL once the victim has been handed over, so that happens at most once.
    TInstance* m_pVictim;
};

TEST_F(DebugBrowserTest, HookWalkSurvivesPagesDeletedByANestedDestruction)
{
    TTestThing* pTrigger = CreateNamed<TTestThing>("Trigger");
    TTestThing* pVictim = CreateNamed<TTestThing>("Victim");
    // Hooks of one priority run the latest first: the victim's page is the hook that the walk
    // for the trigger would call right after the chain.
    AddPage(pTrigger, "Trigger");
    AddPage(pVictim, "Victim");
    // Constructed after both pages and so called first. The nested walk deletes the victim's page
    // before the outer walk gets to it, and the trigger's page still has to be reached after that.
    TChainedDestroy chain(pTrigger, pVictim);
    Destroy(pTrigger);
    EXPECT_EQ(0u, m_Root.GetItemCount());
}

} // namespace
