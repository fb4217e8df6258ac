// Loading a package of 10 000 instances against a bare expat parse of the same text. The load
// parses into a document, creates the instances and reads their properties; the program ends with
// the load's time over the parse's, whose goal is at most 1.5, and, for information, over a parse
// fed in 1024-byte pieces. A package of one comment eight times as long as
// another parses in at most ten times the other's time: linear, not quadratic, in the length.
#include "Platform/System/DebugOutput.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Stream.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Xml/XmlArchive.h"
#include "TAV/Xml/XmlDocument.h"
#include "Ratios.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// A record as packages hold many of: a text, two numbers and a reference to the next record.
class TBenchRecord : public TInstance {
    TAV_DECLARE_CLASS(TBenchRecord);

public:
    void ReadProperties(IArchiveReader* pReader) override
    {
        TInstance::ReadProperties(pReader);
        ReadNamedValue(pReader, "Label", m_sLabel);
        ReadNamedValue(pReader, "Value", m_nValue);
        ReadNamedValue(pReader, "Speed", m_fSpeed);
        ReadNamedValue(pReader, "Next", m_pNext);
    }

    TFixedString<256> m_sLabel;
    int32_t m_nValue = 0;
    float m_fSpeed = 0.0f;
    TRawPtr<TInstance> m_pNext;
};

TAV_IMPLEMENT_CLASS(TBenchRecord, TInstance, FACTORY_PRIORITY_DATA, 1);

namespace {

constexpr int RECORD_COUNT = 10000;

// A partial package, laid out as the writer writes it.
std::string MakePackage(int nRecords)
{
    std::string sText = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\n<tavPackage ContextMask=\"0x00000001\" Partial=\"true\">\n";
    char sRecord[512];
    for (int i = 0; i < nRecords; ++i) {
        std::snprintf(sRecord, sizeof(sRecord),
                      "\t<TBenchRecord ID=\"$%08X\" Context=\"0\">\n"
                      "\t\t<Label>record %d</Label>\n"
                      "\t\t<Value>%d</Value>\n"
                      "\t\t<Speed>%g</Speed>\n"
                      "\t\t<Next>REF:$%08X</Next>\n"
                      "\t</TBenchRecord>\n",
                      i + 1, i, i * 7, i * 0.25, (i + 1) % nRecords + 1);
        sText += sRecord;
    }
    return sText + "</tavPackage>\n";
}

const std::string& Package()
{
    static const std::string s_sPackage = MakePackage(RECORD_COUNT);
    return s_sPackage;
}

class TTextStream final : public IInputStream {
public:
    explicit TTextStream(const std::string& sText) : m_sText(sText) {}

    const char* GetName() const override { return "bench"; }
    bool Error(const char*) override { return false; }
    uint32_t Read(void* pBuffer, uint32_t nSize) override
    {
        const size_t nCount = std::min<size_t>(nSize, m_sText.size() - m_nPosition);
        std::memcpy(pBuffer, m_sText.data() + m_nPosition, nCount);
        m_nPosition += nCount;
        return static_cast<uint32_t>(nCount);
    }

private:
    const std::string& m_sText;
    size_t m_nPosition = 0;
};

void BM_ExpatParse(benchmark::State& state)
{
    const std::string& sText = Package();
    for (auto _ : state) {
        XML_Parser pParser = XML_ParserCreate(nullptr);
        benchmark::DoNotOptimize(XML_Parse(pParser, sText.data(), static_cast<int>(sText.size()), 1));
        XML_ParserFree(pParser);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sText.size()));
}
BENCHMARK(BM_ExpatParse)->Unit(benchmark::kMillisecond);

// A parse fed in 1024-byte pieces through the parser's own buffer, for comparison.
void BM_ExpatParseInPieces(benchmark::State& state)
{
    constexpr size_t PIECE_SIZE = 1024;
    const std::string& sText = Package();
    for (auto _ : state) {
        XML_Parser pParser = XML_ParserCreate(nullptr);
        for (size_t nPosition = 0;;) {
            void* pBuffer = XML_GetBuffer(pParser, PIECE_SIZE);
            const size_t nCount = std::min(PIECE_SIZE, sText.size() - nPosition);
            std::memcpy(pBuffer, sText.data() + nPosition, nCount);
            nPosition += nCount;
            const bool bFinal = nCount < PIECE_SIZE;
            benchmark::DoNotOptimize(XML_ParseBuffer(pParser, static_cast<int>(nCount), bFinal));
            if (bFinal)
                break;
        }
        XML_ParserFree(pParser);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sText.size()));
}
BENCHMARK(BM_ExpatParseInPieces)->Unit(benchmark::kMillisecond);

// Builds the document tree of the text once each iteration.
void ParseDocuments(benchmark::State& state, const std::string& sText)
{
    for (auto _ : state) {
        TTextStream stream(sText);
        TXmlDocument document;
        document.Parse(&stream);
        benchmark::DoNotOptimize(document.GetRootElement());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sText.size()));
}

// The document model's part of a load: the same parse building the tree.
void BM_DocumentParse(benchmark::State& state) { ParseDocuments(state, Package()); }
BENCHMARK(BM_DocumentParse)->Unit(benchmark::kMillisecond);

// A package that is one long comment, of the benchmark's argument in MiB: the parse of one token
// as long as the file, whose time grows with its length and no faster.
void BM_DocumentParseOneLongComment(benchmark::State& state)
{
    const size_t nCommentBytes = static_cast<size_t>(state.range(0)) << 20;
    ParseDocuments(state, "<tavPackage ContextMask='1'>\n<!--" + std::string(nCommentBytes, 'c') + "-->\n</tavPackage>\n");
}
BENCHMARK(BM_DocumentParseOneLongComment)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_PackageLoad(benchmark::State& state)
{
    const std::string& sText = Package();
    // The records refer to each other: destroying them reports each reference left behind.
    Platform::DebugOutputHook pPrevious = Platform::SetDebugOutputHook([](const char*) {});
    CreateAllFactories();
    for (auto _ : state) {
        TTextStream stream(sText);
        TXmlArchive archive;
        archive.Load(&stream, ELoadMode::LOAD_AUTO);
        state.PauseTiming();
        DestroyInstances(ALL_CONTEXTS);
        state.ResumeTiming();
    }
    TerminateAllFactories();
    Platform::SetDebugOutputHook(pPrevious);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sText.size()));
}
BENCHMARK(BM_PackageLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrint(argc, argv,
                                    {{"package load / bare parse", "BM_PackageLoad", "BM_ExpatParse", "<= 1.5"},
                                     {"package load / parse in 1024-byte pieces", "BM_PackageLoad", "BM_ExpatParseInPieces", "-"},
                                     {"document parse / bare parse", "BM_DocumentParse", "BM_ExpatParse", "-"},
                                     {"8 MiB comment / 1 MiB comment", "BM_DocumentParseOneLongComment/8",
                                      "BM_DocumentParseOneLongComment/1", "<= 10"}});
}
