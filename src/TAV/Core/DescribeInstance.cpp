/*
 * Builds the texts that name instances in messages, a short label or a full description. Both draw
 * on the same rotating buffers, so calls to either use up the eight.
 */
#include "TAV/Core/DescribeInstance.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Instance.h"

namespace {

constexpr size_t DESCRIPTION_SIZE = 256;

// The next of eight rotating buffers.
char* NextBuffer()
{
    static char s_aBuffers[8][DESCRIPTION_SIZE];
    static int s_nNext = 0;
    char* pBuffer = s_aBuffers[s_nNext];
    // Wraps from 7 to 0, so the ninth text overwrites the first.
    s_nNext = (s_nNext + 1) % 8;
    return pBuffer;
}

} // namespace

const char* LabelInstance(const TInstance* pInstance)
{
    if (pInstance == nullptr)
        return "(null)";
    const uint32_t nId = pInstance->GetId();
    // Id 0 is named "NULL", which in a package stands for no instance at all.
    if (const char* pName = nId != 0 ? pInstance->GetName() : nullptr)
        return pName;
    // Taken only here, so a NULL or named instance uses up no buffer; a name is returned as the
    // instance's own pointer.
    char* pBuffer = NextBuffer();
    const char* pClass = pInstance->GetInstanceFactory()->GetName();
    if (nId == 0)
        rwsprintf(pBuffer, DESCRIPTION_SIZE, "%s without ID", pClass);
    else
        rwsprintf(pBuffer, DESCRIPTION_SIZE, "%s $%08" PRIX32, pClass, nId);
    return pBuffer;
}

const char* DescribeInstance(const TInstance* pInstance)
{
    if (pInstance == nullptr)
        return "(null)";
    char* pBuffer = NextBuffer();
    rwsprintf(pBuffer, DESCRIPTION_SIZE, "(id=0x%08" PRIx32 " name='%s' type=%s addr=0x" TAV_PRI_ADDR ")",
              pInstance->GetId(), PrintableName(pInstance->GetName()), pInstance->GetInstanceFactory()->GetName(),
              AddressValue(pInstance));
    return pBuffer;
}
