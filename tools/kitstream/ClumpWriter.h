#pragma once
// Writes a kit clump as the clump chunk of a model file: its frame hierarchy as a frame list (the
// clump's frame first, each frame before its children), its geometries, atomics, lights and
// cameras, and every object's plug-in data through its kind's registry. The writer's version
// chooses the layout: at 0x33000 and below the clump counts only atomics and carries no lights or
// cameras.
#include "ChunkWriter.h"

#include "Kits/RenderWare/RpClump.h"

#include <functional>

struct ClumpWriteOptions {
    // False: the geometry list stays empty and each atomic carries its own geometry.
    bool bGeometryList = true;
    // Writes further sub-chunks into each material's extension: the data of plug-ins that the
    // writing program lacks, such as the game's shader plug-in (see ShaderMaterialWriter.h).
    std::function<void(ChunkWriter&, const RpMaterial*)> fnMaterialData = {};
    // The same for each frame's and each geometry's extension: animation hierarchies and skins
    // (see AnimationWriter.h).
    std::function<void(ChunkWriter&, const RwFrame*)> fnFrameData = {};
    std::function<void(ChunkWriter&, const RpGeometry*)> fnGeometryData = {};
};

// False when an object lies outside what the format holds (an atomic, light or camera on a frame
// outside the clump's hierarchy, a clump without frame) or a plug-in failed to write.
bool WriteClump(ChunkWriter& writer, const RpClump* pClump, const ClumpWriteOptions& options = {});

// A geometry chunk with the geometry's vertex data, triangles, morph targets and material list
// (entries that repeat a material reuse the earlier entry), textures by name and mask.
void WriteGeometry(ChunkWriter& writer, const RpGeometry* pGeometry, const ClumpWriteOptions& options = {});
// A material chunk: its struct, its texture and its extension.
void WriteMaterial(ChunkWriter& writer, const RpMaterial* pMaterial, const ClumpWriteOptions& options = {});
// A texture chunk: filter mode and addressing, name, mask and the texture's extension.
void WriteTexture(ChunkWriter& writer, const RwTexture* pTexture);
bool WriteLight(ChunkWriter& writer, const RpLight* pLight);
bool WriteCamera(ChunkWriter& writer, const RwCamera* pCamera);
