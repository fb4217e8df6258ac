#include "PropertyTestClasses.h"

#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

const TEnumEntry s_aTestModes[] = {
    {"Idle", 0},
    {"Run", 5},
    {"Stop", 9},
    {nullptr, 0},
};

const TEnumEntry s_aNoEntries[] = {{nullptr, 0}};

} // namespace

const TEnumTable g_TestModeTable = {"TESTMODE", 3, s_aTestModes};
const TEnumTable g_EmptyEnumTable = {"EMPTY", 0, s_aNoEntries};

TAV_IMPLEMENT_CLASS(TTestValues, TInstance, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TTestValues) {
    TAV_PROPERTY(INTEGER, "Integer", GetInteger, SetInteger);
    TAV_PROPERTY(UNSIGNED, "Unsigned", GetUnsigned, SetUnsigned);
    TAV_PROPERTY(ID, "OtherId", GetOtherId, SetOtherId);
    TAV_PROPERTY(BOOLEAN, "Enabled", IsEnabled, SetEnabled);
    TAV_PROPERTY(REAL, "Real", GetReal, SetReal);
    TAV_PROPERTY(STRING, "Label", GetLabel, SetLabel);
    TAV_PROPERTY(TIME, "Duration", GetDuration, SetDuration);
    TAV_PROPERTY(ANGLE, "Heading", GetHeading, SetHeading);
    TAV_PROPERTY(LENGTH, "Range", GetRange, SetRange);
    TAV_PROPERTY(VECTOR, "Direction", GetDirection, SetDirection);
    TAV_PROPERTY(POSITION, "Offset", GetOffset, SetOffset);
    TAV_PROPERTY(POINTER, "Target", GetTarget, SetTarget);
    TAV_PROPERTY(MATRIX, "Transform", GetTransform, SetTransform);
    TAV_PROPERTY(COLOR, "Tint", GetTint, SetTint);
    TAV_ENUM_PROPERTY("Mode", g_TestModeTable, GetMode, SetMode);
    TAV_ENUM_PROPERTY("Empty", g_EmptyEnumTable, GetEmpty, SetEmpty);
    TAV_PROPERTY(INTEGER, "Serial", GetSerial);
    TAV_LIST_PROPERTY(POINTER, "Targets", GetTargets);
    TAV_LIST_PROPERTY(TIME, "Intervals", GetIntervals);
    TAV_LIST_PROPERTY(VECTOR, "Points", GetPoints);
    TAV_LIST_PROPERTY(STRING, "Names", GetNames);
    TAV_NODE_LIST_PROPERTY("Children", GetChildren, TTestValues, m_ChildNode);
}

void TTestValues::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    WriteNamedValue(pWriter, "Integer", m_nInteger);
    WriteNamedValue(pWriter, "Unsigned", m_nUnsigned);
    WriteNamedValue(pWriter, "OtherId", AsId(m_nOtherId));
    WriteNamedValue(pWriter, "Enabled", m_bEnabled);
    WriteNamedValue(pWriter, "Real", m_fReal);
    WriteNamedValue(pWriter, "Label", m_sLabel);
    WriteNamedValue(pWriter, "Duration", m_fDuration);
    WriteNamedValue(pWriter, "Heading", AsAngle(m_fHeading));
    WriteNamedValue(pWriter, "Range", AsLength(m_fRange));
    WriteNamedValue(pWriter, "Direction", m_vDirection);
    WriteNamedValue(pWriter, "Offset", AsPosition(m_vOffset));
    WriteNamedValue(pWriter, "Target", m_pTarget);
    WriteNamedValue(pWriter, "Transform", m_Transform);
    WriteNamedValue(pWriter, "Tint", m_Tint);
    WriteNamedValue(pWriter, "Mode", AsEnum(m_eMode, g_TestModeTable));
    WriteNamedValue(pWriter, "Targets", "Item", m_aTargets);
    WriteNamedValue(pWriter, "Intervals", "Interval", m_aIntervals);
    WriteNamedValue(pWriter, "Points", "Item", m_aPoints);
}

void TTestValues::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ReadNamedValue(pReader, "Integer", m_nInteger);
    ReadNamedValue(pReader, "Unsigned", m_nUnsigned);
    ReadNamedValue(pReader, "OtherId", AsId(m_nOtherId));
    ReadNamedValue(pReader, "Enabled", m_bEnabled);
    ReadNamedValue(pReader, "Real", m_fReal);
    ReadNamedValue(pReader, "Label", m_sLabel);
    ReadNamedValue(pReader, "Duration", m_fDuration);
    ReadNamedValue(pReader, "Heading", AsAngle(m_fHeading));
    ReadNamedValue(pReader, "Range", AsLength(m_fRange));
    ReadNamedValue(pReader, "Direction", m_vDirection);
    ReadNamedValue(pReader, "Offset", AsPosition(m_vOffset));
    ReadNamedValue(pReader, "Target", m_pTarget);
    ReadNamedValue(pReader, "Transform", m_Transform);
    ReadNamedValue(pReader, "Tint", m_Tint);
    ReadNamedValue(pReader, "Mode", AsEnum(m_eMode, g_TestModeTable));
    ReadNamedValue(pReader, "Targets", "Item", m_aTargets);
    ReadNamedValue(pReader, "Intervals", "Interval", m_aIntervals);
    ReadNamedValue(pReader, "Points", "Item", m_aPoints);
}

TAV_IMPLEMENT_CLASS(TTestWalkBase, TInstance, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TTestWalkBase) {
    TAV_PROPERTY(INTEGER, "Alpha", GetAlpha);
    TAV_PROPERTY(INTEGER, "Shared", GetShared);
}

TAV_IMPLEMENT_CLASS(TTestWalkDerived, TTestWalkBase, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TTestWalkDerived) {
    TAV_PROPERTY(INTEGER, "Shared", GetShared);
    TAV_PROPERTY(INTEGER, "Beta", GetBeta);
}

TAV_IMPLEMENT_CLASS(TTestWalkSilent, TTestWalkBase, FACTORY_PRIORITY_DATA, 1);
