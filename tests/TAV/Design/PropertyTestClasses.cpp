/*
 * Registers the reflected test classes and declares their properties, so that tests can find a
 * member by name and reach the instance through its accessors. The same values also travel a
 * second way, as named values in an archive, where one template serves both writing and reading.
 * Enumerations take part in both through the tables defined first, which turn numbers into entry
 * names. The small walk classes at the end only return constants, so a test can tell from the
 * number which class's getter answered.
 */
#include "PropertyTestClasses.h"

#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

// The numbers have gaps, so an entry's index cannot pass for its value: stepping on from Run means
// going from 5 to 9, not to 6. The null name ends the list and is not part of the table's count of
// 3.
const TEnumEntry s_aTestModes[] = {
    {"Idle", 0},
    {"Run", 5},
    {"Stop", 9},
    {nullptr, 0},
};

// Just the end marker, for a table with a count of 0.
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
    // No setter is given, which makes the property read-only; writing it asserts.
    TAV_PROPERTY(INTEGER, "Serial", GetSerial);
    // List properties have neither getter nor setter for the list as a whole, so it has no text or
    // variant of its own.
    TAV_LIST_PROPERTY(POINTER, "Targets", GetTargets);
    TAV_LIST_PROPERTY(TIME, "Intervals", GetIntervals);
    TAV_LIST_PROPERTY(VECTOR, "Points", GetPoints);
    TAV_LIST_PROPERTY(STRING, "Names", GetNames);
    // The children are linked through the m_ChildNode inside each of them, so the macro needs the
    // item class and that member as well.
    TAV_NODE_LIST_PROPERTY("Children", GetChildren, TTestValues, m_ChildNode);
}

// Defined here and not in the header, so only the two instantiations made below, for writer and
// reader, exist. A single body keeps names and order the same in both directions. AsAngle,
// AsLength and the like are needed where the C++ type does not tell the value type: heading, range
// and duration are all plain floats.
template <class TArchive>
void TTestValues::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Integer", m_nInteger);
    ExchangeNamedValue(pArchive, "Unsigned", m_nUnsigned);
    ExchangeNamedValue(pArchive, "OtherId", AsId(m_nOtherId));
    ExchangeNamedValue(pArchive, "Enabled", m_bEnabled);
    ExchangeNamedValue(pArchive, "Real", m_fReal);
    ExchangeNamedValue(pArchive, "Label", m_sLabel);
    ExchangeNamedValue(pArchive, "Duration", m_fDuration);
    ExchangeNamedValue(pArchive, "Heading", AsAngle(m_fHeading));
    ExchangeNamedValue(pArchive, "Range", AsLength(m_fRange));
    ExchangeNamedValue(pArchive, "Direction", m_vDirection);
    ExchangeNamedValue(pArchive, "Offset", AsPosition(m_vOffset));
    ExchangeNamedValue(pArchive, "Target", m_pTarget);
    ExchangeNamedValue(pArchive, "Transform", m_Transform);
    ExchangeNamedValue(pArchive, "Tint", m_Tint);
    ExchangeNamedValue(pArchive, "Mode", AsEnum(m_eMode, g_TestModeTable));
    ExchangeNamedValue(pArchive, "Targets", "Item", m_aTargets);
    ExchangeNamedValue(pArchive, "Intervals", "Interval", m_aIntervals);
    ExchangeNamedValue(pArchive, "Points", "Item", m_aPoints);
}

void TTestValues::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

// The base class goes first, as in WriteProperties, so reading follows the order of writing.
void TTestValues::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

TAV_IMPLEMENT_CLASS(TTestWalkBase, TInstance, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TTestWalkBase) {
    TAV_PROPERTY(INTEGER, "Alpha", GetAlpha);
    TAV_PROPERTY(INTEGER, "Shared", GetShared);
}

TAV_IMPLEMENT_CLASS(TTestWalkDerived, TTestWalkBase, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TTestWalkDerived) {
    // Declared again with the base's name: the getter here returns 3, the base's returns 2.
    TAV_PROPERTY(INTEGER, "Shared", GetShared);
    TAV_PROPERTY(INTEGER, "Beta", GetBeta);
}

TAV_IMPLEMENT_CLASS(TTestWalkSilent, TTestWalkBase, FACTORY_PRIORITY_DATA, 1);
