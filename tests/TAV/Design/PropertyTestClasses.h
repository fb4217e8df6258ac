#pragma once
// Reflected classes with declared properties, for the tests of declarations, accessors,
// designers, list walks and named values.
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/NodeList.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/ReferenceList.h"
#include "TAV/Core/Vector3.h"
#include "TAV/Design/EnumTable.h"

#include "TAV/Core/TestClasses.h"

#include <string>
#include <vector>

enum class ETestMode : uint8_t { IDLE = 0, RUN = 5, STOP = 9 };
extern const TEnumTable g_TestModeTable;
extern const TEnumTable g_EmptyEnumTable;

// One property of every value type, each read and written through its accessors and through
// named values under the same name; a read-only one; one list of each kind of item.
class TTestValues : public TInstance {
    TAV_DECLARE_CLASS(TTestValues);

public:
    void WriteProperties(IArchiveWriter* pWriter) override;
    void ReadProperties(IArchiveReader* pReader) override;
    // The named values, written and read alike.
    template <class TArchive>
    void ExchangeProperties(TArchive* pArchive);

    int32_t GetInteger() const { return m_nInteger; }
    void SetInteger(int32_t nValue) { m_nInteger = nValue; }
    uint32_t GetUnsigned() const { return m_nUnsigned; }
    void SetUnsigned(uint32_t nValue) { m_nUnsigned = nValue; }
    uint32_t GetOtherId() const { return m_nOtherId; }
    void SetOtherId(uint32_t nId) { m_nOtherId = nId; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    float GetReal() const { return m_fReal; }
    void SetReal(float fValue) { m_fReal = fValue; }
    const char* GetLabel() const { return m_sLabel; }
    void SetLabel(const char* pLabel) { m_sLabel.Assign(pLabel); }
    float GetDuration() const { return m_fDuration; }
    void SetDuration(float fSeconds) { m_fDuration = fSeconds; }
    float GetHeading() const { return m_fHeading; }
    void SetHeading(float fRadians) { m_fHeading = fRadians; }
    float GetRange() const { return m_fRange; }
    void SetRange(float fMetres) { m_fRange = fMetres; }
    const TVector3& GetDirection() const { return m_vDirection; }
    void SetDirection(const TVector3& vDirection) { m_vDirection = vDirection; }
    RwV3d GetOffset() const { return m_vOffset; }
    void SetOffset(const RwV3d& vOffset) { m_vOffset = vOffset; }
    TTestThing* GetTarget() const { return m_pTarget.GetPtr(); }
    void SetTarget(TTestThing* pTarget) { m_pTarget.Assign(pTarget); }
    const RwMatrix& GetTransform() const { return m_Transform; }
    void SetTransform(const RwMatrix& transform) { m_Transform = transform; }
    RwRGBAReal GetTint() const { return m_Tint; }
    void SetTint(const RwRGBAReal& tint) { m_Tint = tint; }
    ETestMode GetMode() const { return m_eMode; }
    void SetMode(ETestMode eMode) { m_eMode = eMode; }
    int32_t GetEmpty() const { return m_nEmpty; }
    void SetEmpty(int32_t nValue) { m_nEmpty = nValue; }
    int32_t GetSerial() const { return 7; }

    TReferenceList<TTestThing>& GetTargets() { return m_aTargets; }
    std::vector<float>& GetIntervals() { return m_aIntervals; }
    std::vector<TVector3>& GetPoints() { return m_aPoints; }
    std::vector<std::string>& GetNames() { return m_aNames; }
    TNodeList& GetChildren() { return m_Children; }

    int32_t m_nInteger = 0;
    uint32_t m_nUnsigned = 0;
    uint32_t m_nOtherId = 0;
    bool m_bEnabled = false;
    float m_fReal = 0.0f;
    TFixedString<16> m_sLabel;
    float m_fDuration = 0.0f;
    float m_fHeading = 0.0f;
    float m_fRange = 0.0f;
    TVector3 m_vDirection = TVector3::Zero;
    RwV3d m_vOffset = {0.0f, 0.0f, 0.0f};
    TRawPtr<TTestThing> m_pTarget;
    RwMatrix m_Transform = {};
    RwRGBAReal m_Tint = {0.0f, 0.0f, 0.0f, 0.0f};
    ETestMode m_eMode = ETestMode::IDLE;
    int32_t m_nEmpty = 0;
    TReferenceList<TTestThing> m_aTargets;
    std::vector<float> m_aIntervals;
    std::vector<TVector3> m_aPoints;
    std::vector<std::string> m_aNames;
    TNodeList m_Children;
    // Links a TTestValues into another's children.
    TNode m_ChildNode;
};

// Three generations for the member walk: TInstance, a base and a derived class that declares a
// name of its base again, and a class that declares nothing of its own.
class TTestWalkBase : public TInstance {
    TAV_DECLARE_CLASS(TTestWalkBase);

public:
    int32_t GetAlpha() const { return 1; }
    int32_t GetShared() const { return 2; }
};

class TTestWalkDerived : public TTestWalkBase {
    TAV_DECLARE_CLASS(TTestWalkDerived);

public:
    int32_t GetShared() const { return 3; }
    int32_t GetBeta() const { return 4; }
};

class TTestWalkSilent : public TTestWalkBase {
    TAV_DECLARE_CLASS(TTestWalkSilent);
};
