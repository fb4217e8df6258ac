#include "TAV/Core/DescribeInstance.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Instance.h"

const char* DescribeInstance(const TInstance* pInstance)
{
    static char s_aBuffers[8][256];
    static int s_nNext = 0;
    if (pInstance == nullptr)
        return "(null)";
    char* pBuffer = s_aBuffers[s_nNext];
    s_nNext = (s_nNext + 1) % 8;
    rwsprintf(pBuffer, sizeof(s_aBuffers[0]), "(id=0x%08" PRIx32 " name='%s' type=%s addr=0x" TAV_PRI_ADDR ")",
              pInstance->GetId(), PrintableName(pInstance->GetName()), pInstance->GetInstanceFactory()->GetName(),
              AddressValue(pInstance));
    return pBuffer;
}
