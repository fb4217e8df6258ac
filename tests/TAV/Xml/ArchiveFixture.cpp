/*
 * Gives the archive tests a running object model, loads package text from memory and turns what
 * was reported into strings a test can compare. Live records are found by walking the instances,
 * so the fixture keeps no list of its own. The pass log and the read hook are global state shared
 * by the tests: SetUp empties the log and TearDown removes the hook.
 */
#include "ArchiveFixture.h"

#include "TAV/Core/InstanceWalks.h"

#include "Support/AssertionCapture.h"
#include "Support/MemoryStreams.h"

void ArchiveTest::SetUp()
{
    ObjectModelTest::SetUp();
    g_ArchivePasses.clear();
}

void ArchiveTest::TearDown()
{
    TArchiveRecord::s_fnReadMore = nullptr;
    ObjectModelTest::TearDown();
}

std::vector<std::string> ArchiveTest::Load(std::string sText, ELoadMode eMode)
{
    TestSupport::MemoryInputStream stream(std::move(sText));
    TestSupport::ExpectAssertions assertions;
    m_Archive.Load(&stream, eMode);

    // Parse errors are gathered first, so they precede the assertions in the result even when they
    // were raised later.
    std::vector<std::string> reports;
    for (const std::string& sError : stream.Errors())
        reports.push_back("[parse] " + sError);
    // An assertion whose expression is "memory (3)" becomes "(3): message"; others keep their
    // expression in brackets.
    const std::string sFilePrefix = "memory ";
    for (const TestSupport::CapturedAssertion& captured : assertions.Captured()) {
        if (captured.sExpression.starts_with(sFilePrefix))
            reports.push_back(captured.sExpression.substr(sFilePrefix.size()) + ": " + captured.sMessage);
        else
            reports.push_back("[" + captured.sExpression + "] " + captured.sMessage);
    }
    return reports;
}

std::vector<TArchiveRecord*> ArchiveTest::Records()
{
    std::vector<TArchiveRecord*> records;
    ForEachInstance(
        INSTANCE_LISTS_ALL, ALL_CONTEXTS,
        [](TInstance* pInstance, void* pRecords) {
            // The factory test has to come first, because static_cast checks nothing. It also
            // admits classes derived from TArchiveRecord.
            if (pInstance->GetInstanceFactory()->IsDerivedFrom(TArchiveRecord::GetFactory()))
                static_cast<std::vector<TArchiveRecord*>*>(pRecords)->push_back(static_cast<TArchiveRecord*>(pInstance));
        },
        &records);
    return records;
}

TArchiveRecord* ArchiveTest::Record(const std::string& sLabel)
{
    for (TArchiveRecord* pRecord : Records())
        if (sLabel == pRecord->m_sLabel.GetString())
            return pRecord;
    ADD_FAILURE() << "no record " << sLabel;
    return nullptr;
}

TArchiveRecord* ArchiveTest::CreateRecord(const char* pLabel, uint8_t nContext)
{
    TScopedContext scopedContext(nContext);
    TArchiveRecord* pRecord = Create<TArchiveRecord>();
    pRecord->m_sLabel.Assign(pLabel);
    pRecord->Initialize(false);
    // Drops the "init" entry that Initialize has just logged, along with all earlier entries, so a
    // test sees just the passes that follow.
    g_ArchivePasses.clear();
    return pRecord;
}
