#pragma once
// Activities for the tests. Each is named through the id map and writes what happens to it into
// the activity log ("A update", "A got 4", "A added B", "A removed B"); it can be told to handle
// a message id or to run a step in its update.
#include "TAV/ActivityFramework/Activity.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TTestActivity : public TActivity {
    TAV_DECLARE_CLASS(TTestActivity);

public:
    void Update(float fFrameTime) override;
    bool HandleMessage(const TMessage& message) override;
    void OnSubActivityAdded(TActivity* pActivity) override;
    void OnSubActivityRemoved(TActivity* pActivity) override;

    // The message id that the activity handles itself; others go to the children.
    uint32_t m_nHandledId = 0;
    // The last message offered to the activity.
    std::optional<TMessage> m_LastMessage;
    // Runs at the end of the update, after the children were updated.
    std::function<void()> m_fnOnUpdate;
    // Runs when a message is offered, before it is handled or passed on.
    std::function<void()> m_fnOnMessage;
    // Runs inside OnSubActivityRemoved.
    std::function<void(TActivity*)> m_fnOnRemoved;
};

// What the test activities did, in order; the fixture empties it for each test.
void LogActivity(const TInstance* pInstance, const std::string& sWhat);

// The instance's name, "(null)" without one.
std::string NameOf(const TInstance* pInstance);

// The children in list order.
std::vector<TActivity*> ChildrenOf(TActivity* pActivity);

// What the instance's WriteProperties writes, as indented lines.
std::string WrittenProperties(TInstance* pInstance);
// Reads the values with the instance's ReadProperties; answers the errors that were reported.
std::vector<std::string> ReadProperties(TInstance* pInstance, std::vector<TestSupport::ArchiveNode> values);
// A list of "Item" values.
TestSupport::ArchiveNode ItemList(const char* pList, std::vector<std::string> aTexts);
// The pointer text of an instance, as the writer forms it.
std::string PointerText(const TInstance* pInstance);

// Public, so that tables of cases can reach the fixture.
class ActivityTest : public ObjectModelTest {
public:
    void SetUp() override;

    using ObjectModelTest::CreateNamed;

    // A named, initialised instance.
    template <class T = TTestActivity>
    T* Make(const char* pName)
    {
        T* pInstance = CreateNamed<T>(pName);
        pInstance->Initialize(false);
        return pInstance;
    }
    // The log so far, joined by ", "; the log starts again empty.
    std::string TakeLog();
    size_t LogLength() const;
};
