// What the package reader reads of every file a package names: the kind its first bytes tell,
// and whether each kind of property would refuse it.
#include "TAV/Core/DataFileKind.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::span<const uint8_t> head(pData, std::min(nSize, DATA_FILE_HEAD_SIZE));
    RecogniseDataFile(head);
    for (EDataFileKind eTaken : {EDataFileKind::ANY, EDataFileKind::SOUND, EDataFileKind::MOVIE, EDataFileKind::TEXTURE,
                                 EDataFileKind::MODEL, EDataFileKind::ANIMATION, EDataFileKind::LEVEL,
                                 EDataFileKind::CURVE, EDataFileKind::PACKAGE})
        DescribeDataFileKind(FindOtherDataFileKind(eTaken, head));
    return 0;
}
