#include "TAV/Core/Module.h"

#include "ObjectModelFixture.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/IdMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ModuleTest = ObjectModelTest;

// Records its calls, and whether the id map could name id 0 at that moment.
class TProbeModule final : public TModule {
public:
    TProbeModule(int32_t nPriority, std::string sName, std::vector<std::string>& log)
        : TModule(nPriority), m_sName(std::move(sName)), m_Log(log)
    {
    }
    void Initialize() override { m_Log.push_back("init " + m_sName + IdMapState()); }
    void Terminate() override { m_Log.push_back("term " + m_sName + IdMapState()); }

private:
    static std::string IdMapState() { return GetIdMap().GetName(0) != nullptr ? " (ids)" : ""; }

    std::string m_sName;
    std::vector<std::string>& m_Log;
};

TEST_F(ModuleTest, IdMapStartsFirstAndStopsLastOthersByPriority)
{
    std::vector<std::string> log;
    TProbeModule low(-5, "low", log);
    TProbeModule first(0x7FFFFFFF, "first", log);
    TProbeModule high(100, "high", log);
    TerminateAllFactories();
    CreateAllFactories();
    // A module of the id map's own priority stands before it, as the newer of the two.
    EXPECT_EQ(log, (std::vector<std::string>{"term low (ids)", "term high (ids)", "term first", "init first",
                                             "init high (ids)", "init low (ids)"}));
}

} // namespace
