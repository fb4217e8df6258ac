#pragma once
// Reflected classes of the package reader and writer tests.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Event.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// "read <Label>", "init <Label>" and "check <Label>" for each pass that reaches a record.
extern std::vector<std::string> g_ArchivePasses;

// A record with a property of each form: values, a reference, a list, a map, and a handler (a
// map holding a map and a list). Its check wants a value that is not negative.
class TArchiveRecord : public TInstance {
    TAV_DECLARE_CLASS(TArchiveRecord);

public:
    void Initialize(bool bPropertiesRead) override;
    void Check(IErrorReporter* pReporter) override;
    void ReadProperties(IArchiveReader* pReader) override;
    void WriteProperties(IArchiveWriter* pWriter) override;

    // The handler method "OnChanged" ("MChanged"), for the event field "ChangedEvent".
    void OnChanged(TArchiveRecord* pSender) { m_Heard.push_back(pSender); }

    TFixedString<256> m_sLabel;
    int32_t m_nValue = 0;
    TRawPtr<TInstance> m_pOther;
    std::vector<int32_t> m_Items;
    int32_t m_nPairA = 0;
    int32_t m_nPairB = 0;
    // An asset file: "Model" as given, resolved along the reader's search paths (".dff" tried
    // too) whether it was given or not.
    TFixedString<256> m_sModel;
    TEvent<TArchiveRecord*> m_ChangedEvent;
    TEventHandler m_OnChanged;
    std::vector<TArchiveRecord*> m_Heard;

    // What the reader said about the file names while this record read its properties; the
    // defaults stay empty when the reader answered NULL.
    std::string m_sFilename;
    bool m_bHasDefaults = false;
    std::string m_sDefaultFile;
    std::string m_sDefaultSubfolder;
    int m_nInitializations = 0;

    // Reads more, at the end of ReadProperties, when a test sets it.
    static std::function<void(TArchiveRecord* pRecord, IArchiveReader* pReader)> s_fnReadMore;
};

// A record of a class of higher priority: the passes reach it before every TArchiveRecord.
class TArchiveOwner : public TArchiveRecord {
    TAV_DECLARE_CLASS(TArchiveOwner);
};
