#pragma once
// The running object model with the package reader's test classes, and loads of package texts
// that collect what they report.
#include "ArchiveTestClasses.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Xml/XmlArchive.h"

#include <string>
#include <vector>

class ArchiveTest : public ObjectModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the text as the file "memory" through m_Archive. Answers what went wrong, in order:
    // each error of the file as "(<line>): <message>", any other assertion as
    // "[<expression>] <message>", and each error of the XML parse as "[parse] <message>".
    std::vector<std::string> Load(std::string sText, ELoadMode eMode = ELoadMode::LOAD_AUTO);

    // The live records of both classes, in factory order.
    static std::vector<TArchiveRecord*> Records();
    // The live record with the label; NULL, after a test failure, when there is none.
    static TArchiveRecord* Record(const std::string& sLabel);
    // A record made and initialised outside any load, in the context.
    TArchiveRecord* CreateRecord(const char* pLabel, uint8_t nContext = 0);

    TXmlArchive m_Archive;
};
