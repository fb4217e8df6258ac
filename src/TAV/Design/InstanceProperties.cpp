// The declared properties of TInstance, which close the member walk of every class. They are
// for inspection and editing; packages do not hold them.
#include "TAV/Core/Instance.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

const TEnumEntry s_aOwnershipEntries[] = {
    {"None", OWNERSHIP_None},
    {"Root", OWNERSHIP_Root},
    {"Shared", OWNERSHIP_Shared},
    {"Owned", OWNERSHIP_Owned},
    {nullptr, 0},
};

const TEnumTable s_OwnershipTable = {"OWNERSHIP", 4, s_aOwnershipEntries};

} // namespace

TAV_PROPERTIES(TInstance) {
    TAV_PROPERTY(ID, "(ID)", GetId);
    TAV_ENUM_PROPERTY("(Ownership)", s_OwnershipTable, GetOwnership);
    TAV_PROPERTY(STRING, "(Name)", GetName, SetName);
    TAV_PROPERTY(INTEGER, "(RefCount)", GetRefCount);
    TAV_PROPERTY(UNSIGNED, "(Context)", GetContext);
}
