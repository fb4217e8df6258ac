#pragma once
// A geometry's material list: the materials its triangles and meshes name by index. An entry
// may reuse an earlier entry's material; the list holds one reference per entry.
#include "Kits/RenderWare/RpMaterial.h"

#include <vector>

struct RpMaterialList {
    std::vector<RpMaterial*> materials;
};

// Drops the list's references and empties it.
void _rpMaterialListDeinitialize(RpMaterialList* pList);
// Appends one entry holding a reference to the material; answers its index.
int32_t _rpMaterialListAppendMaterial(RpMaterialList* pList, RpMaterial* pMaterial);
// Reads the material list chunk the stream was found at into the empty list. False when the data
// is bad; the list then holds what was read so far.
bool _rpMaterialListStreamRead(RwStream* pStream, RpMaterialList* pList);
