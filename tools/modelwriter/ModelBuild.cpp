/*
 * Builds a clump and a texture dictionary in memory from an OBJ file and its materials. BuildModel
 * checks the sources, has them parsed, and passes both results to a Builder, which makes the
 * materials and their textures first and then one atomic for each shape with faces. The two views
 * of the source are used together: the parsed contents give geometry and material order, the
 * checked lines give material values and places for messages. Results go straight into the
 * BuiltModel, which therefore also cleans up after a build that stops halfway.
 */
#include "ModelBuild.h"

#include "MaterialColour.h"
#include "ObjReading.h"
#include "SourceText.h"

#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/TextureFit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

namespace {

constexpr uint32_t MAX_VERTICES = 65535;
// Trilinear filtering, wrapped in u and v.
constexpr uint32_t TEXTURE_FILTER_ADDRESSING = 0x1106;
// Full ambient and diffuse light; specular light is the shader plug-in's (see AddShaderData).
constexpr RwSurfaceProperties SURFACE = {1.0f, 0.0f, 1.0f};

RwV3d Sub(const RwV3d& a, const RwV3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

RwV3d Cross(const RwV3d& a, const RwV3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A vector of length zero has no direction and gives straight up, (0, 1, 0), so that a degenerate
// triangle or an all-zero source normal does not lead to a division by zero.
RwV3d Normalized(const RwV3d& v)
{
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return fLength > 0.0f ? RwV3d{v.x / fLength, v.y / fLength, v.z / fLength} : RwV3d{0.0f, 1.0f, 0.0f};
}

// The OBJ reader marks an absent texture coordinate or normal with -1, which is no index here; a
// caller that allows absence has to test the sign first.
bool IsIndexOf(int nIndex, size_t nCount) { return nIndex >= 0 && static_cast<size_t>(nIndex) < nCount; }

// Carries one build from the parsed sources to the model. It keeps references to the folders,
// lines, contents and model, so all of these must outlive it. Materials are shared between atomics
// through m_Materials, and textures through the model's dictionary.
class Builder {
public:
    Builder(const std::string& sObjPath, const std::vector<std::string>& textureFolders, TexCoords eTexCoords,
            const SourceLines& lines, const ObjContents& contents, BuiltModel& model)
        : m_sObjPath(sObjPath), m_TextureFolders(textureFolders), m_eTexCoords(eTexCoords), m_Lines(lines),
          m_Contents(contents), m_Model(model)
    {
    }
    ~Builder()
    {
        // This gives up the builder's own hold on the materials; the ones in use live on in the
        // geometries' material lists. An entry is null when its creation failed, since it is added
        // before the test.
        for (RpMaterial* pMaterial : m_Materials)
            if (pMaterial != nullptr)
                RpMaterialDestroy(pMaterial);
    }
    // A copy would release the same materials a second time.
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    bool Build(std::string& sError)
    {
        // The clump and dictionary are stored in the model at once, so its destructor frees them
        // if a later step fails. The frame belongs to nobody until RpClumpSetFrame and must be
        // destroyed by hand before that.
        m_Model.pClump = RpClumpCreate();
        m_Model.pDict = RwTexDictionaryCreate();
        RwFrame* pFrame = RwFrameCreate();
        if (m_Model.pClump == nullptr || m_Model.pDict == nullptr || pFrame == nullptr) {
            if (pFrame != nullptr)
                RwFrameDestroy(pFrame);
            sError = "out of memory";
            return false;
        }
        RpClumpSetFrame(m_Model.pClump, pFrame);
        // The materials must come before the atomics: a face's material number is an index into
        // m_Materials, and AddAtomic may append the default material behind them.
        if (!MakeMaterials(sError))
            return false;
        for (const tinyobj::shape_t& shape : m_Contents.shapes)
            if (!shape.mesh.indices.empty() && !AddAtomic(shape, sError))
                return false;
        if (m_Model.pClump->atomics.empty()) {
            sError = m_sObjPath + ": the model has no faces";
            return false;
        }
        return true;
    }

private:
    // The image file a map names: beside the OBJ file, then in the texture folders. A path
    // that is absolute (from the artist's machine, "C:\Users\me\stone.png") and not there is
    // looked for by its file name, with a line saying so.
    std::filesystem::path FindTextureFile(const MapSource& map)
    {
        const auto Find = [this](const std::string& sName) {
            std::filesystem::path found = FindSourceFile(std::filesystem::path(m_sObjPath).parent_path(), sName);
            for (size_t i = 0; i < m_TextureFolders.size() && found.empty(); ++i)
                found = FindSourceFile(m_TextureFolders[i], sName);
            return found;
        };
        // The name is tried as written first, so an absolute path that does exist on this machine
        // is used without a warning. A relative name that is not found gets no second try, and the
        // empty result becomes LoadTexture's error.
        std::filesystem::path found = Find(map.sFile);
        if (!found.empty() || !IsAbsoluteSourcePath(map.sFile))
            return found;
        const std::string sFileName = SourceFileName(map.sFile);
        found = Find(sFileName);
        if (!found.empty())
            m_Model.warnings.push_back(map.where.Where() + ": texture \"" + map.sFile +
                                       "\" is a path on another machine: read as \"" + sFileName + "\", found at " +
                                       found.string());
        return found;
    }

    // Returns the dictionary's texture for a map, reading the image the first time it is named.
    // Null means failure with sError set, so callers must test for an empty file name beforehand.
    // The returned texture belongs to the dictionary.
    RwTexture* LoadTexture(const MapSource& map, std::string& sError)
    {
        const std::string sWhere = map.where.Where() + ": texture \"" + map.sFile + "\": ";
        const std::string sName = SourceFileStem(map.sFile);
        // One character of the name's room is kept for the closing zero, so a name of exactly
        // rwTEXTURENAMELENGTH characters is already too long.
        if (sName.size() >= rwTEXTURENAMELENGTH) {
            sError = sWhere + "the name \"" + sName + "\" is longer than " +
                     std::to_string(rwTEXTURENAMELENGTH - 1) + " characters";
            return nullptr;
        }
        const std::filesystem::path found = FindTextureFile(map);
        if (found.empty()) {
            sError = sWhere + "no such file beside the model or in the texture folders";
            return nullptr;
        }
        // Textures are known by the file name's stem, so "stone.png" and "stone.bmp" would both be
        // "stone". The same file again shares the first texture; a different file is refused, as a
        // lookup by name could not tell the two apart.
        if (const auto it = m_Model.textureFiles.find(sName); it != m_Model.textureFiles.end()) {
            if (it->second == found)
                return RwTexDictionaryFindNamedTexture(m_Model.pDict, sName.c_str());
            sError = sWhere + "another image already gives the texture \"" + sName + "\"";
            return nullptr;
        }
        std::ifstream file(found, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Platform::DecodedImage decoded;
        std::string sDecodeError;
        if (!Platform::DecodePictureForDevice(found.string().c_str(), bytes, Platform::ReadImageFileHeader(bytes),
                                              decoded, sDecodeError)) {
            sError = sWhere + sDecodeError;
            return nullptr;
        }
        RwImage* pImage =
            RwImageCreate(static_cast<int32_t>(decoded.nWidth), static_cast<int32_t>(decoded.nHeight), 32);
        if (pImage == nullptr) {
            sError = sWhere + "out of memory";
            return nullptr;
        }
        // The pixels are moved, not copied, so decoded.rgba must not be read after this.
        pImage->pixels = std::move(decoded.rgba);
        RwTexture* pTexture = RwTextureCreate(pImage);
        if (pTexture == nullptr) {
            sError = sWhere + "out of memory";
            return nullptr;
        }
        RwTextureSetName(pTexture, sName.c_str());
        pTexture->filterAddressing = TEXTURE_FILTER_ADDRESSING;
        RwTexDictionaryAddTexture(m_Model.pDict, pTexture);
        RwTextureDestroy(pTexture); // the dictionary holds it
        // WriteModelFiles looks up the source image of each texture in the dictionary here and
        // relies on finding it, so a texture added to the dictionary needs its entry.
        m_Model.textureFiles.emplace(sName, found);
        return pTexture;
    }

    bool MakeMaterials(std::string& sError)
    {
        for (const tinyobj::material_t& read : m_Contents.materials) {
            RpMaterial* pMaterial = RpMaterialCreate();
            // One entry for each parsed material, in the same order, keeps the faces' material
            // numbers valid. Adding it before the null test means the destructor has to skip
            // nulls.
            m_Materials.push_back(pMaterial);
            if (pMaterial == nullptr) {
                sError = "out of memory";
                return false;
            }
            // The parsed material supplies just its name and position; its values come from the
            // checked lines. A name that is not found there gets the defaults of MaterialSource:
            // no maps, no colours and a shininess of 1.
            const auto it = m_Lines.materials.find(read.name);
            const MaterialSource source = it != m_Lines.materials.end() ? it->second : MaterialSource{};
            pMaterial->color = MaterialColour(source, m_Model.warnings);
            pMaterial->surfaceProps = SURFACE;
            if (!source.diffuseMap.sFile.empty()) {
                RwTexture* pTexture = LoadTexture(source.diffuseMap, sError);
                if (pTexture == nullptr)
                    return false;
                RpMaterialSetTexture(pMaterial, pTexture);
            }
            if (!AddShaderData(source, pMaterial, sError))
                return false;
        }
        return true;
    }

    // The game's shader data: the normal map from "norm" (or "map_Bump"), the gloss map from
    // "map_Ks", the specular colour from "Ks" and its power from "Ns". A material without maps and
    // with a black (or absent) "Ks" has none, and its extension stays empty.
    bool AddShaderData(const MaterialSource& source, const RpMaterial* pMaterial, std::string& sError)
    {
        ShaderMaterialData data;
        // "norm" wins when a material has both, and the bump map is then not loaded at all.
        const MapSource& normalMap = !source.normalMap.sFile.empty() ? source.normalMap : source.bumpMap;
        if (!normalMap.sFile.empty() && (data.pNormalMap = LoadTexture(normalMap, sError)) == nullptr)
            return false;
        if (!source.glossMap.sFile.empty() && (data.pGlossMap = LoadTexture(source.glossMap, sError)) == nullptr)
            return false;
        const SourceColour specular = source.specular.value_or(SourceColour{});
        // One channel above zero is enough. Otherwise the specular colour and power keep their
        // initial values, and Ns alone does not give the material shader data.
        if (specular[0] > 0.0f || specular[1] > 0.0f || specular[2] > 0.0f) {
            data.specularColor = {specular[0], specular[1], specular[2], 1.0f};
            data.fSpecularPower = source.fShininess;
        }
        if (data.pNormalMap != nullptr || data.pGlossMap != nullptr || data.fSpecularPower != 0.0f)
            m_Model.shaderMaterials.emplace(pMaterial, data);
        return true;
    }

    // Faces without a material are drawn with this one: white and untextured.
    RpMaterial* DefaultMaterial()
    {
        // Made on first need, so a model whose faces all have materials does not get one. It joins
        // m_Materials so that the destructor releases it with the others.
        if (m_pDefaultMaterial == nullptr) {
            m_pDefaultMaterial = RpMaterialCreate();
            m_Materials.push_back(m_pDefaultMaterial);
            if (m_pDefaultMaterial != nullptr)
                m_pDefaultMaterial->surfaceProps = SURFACE;
        }
        return m_pDefaultMaterial;
    }

    // Reads the three numbers of one entry, so index 2 takes values 6, 7 and 8. The index is not
    // checked here: AddAtomic tests the indices of all corners in its first loop.
    RwV3d Attribute(const std::vector<tinyobj::real_t>& values, int nIndex) const
    {
        const auto n = static_cast<size_t>(nIndex) * 3;
        return {values[n], values[n + 1], values[n + 2]};
    }

    bool AddAtomic(const tinyobj::shape_t& shape, std::string& sError);

    std::string m_sObjPath;
    const std::vector<std::string>& m_TextureFolders;
    TexCoords m_eTexCoords;
    const SourceLines& m_Lines;
    const ObjContents& m_Contents;
    BuiltModel& m_Model;
    std::vector<RpMaterial*> m_Materials; // the sources' materials in their order, then the default one
    RpMaterial* m_pDefaultMaterial = nullptr;
};

// Works in passes that depend on each other. The corners are first merged into distinct vertices,
// which gives the vertex count and shows whether there are texture coordinates; then the materials
// are gathered, which settles the flags. Only then can the geometry be created at its final size
// and filled, with computed normals after the positions they are made from. The atomic joins the
// clump at the very end, so a failure before that leaves no half-filled atomic in it.
bool Builder::AddAtomic(const tinyobj::shape_t& shape, std::string& sError)
{
    const tinyobj::attrib_t& attrib = m_Contents.attrib;
    const std::vector<tinyobj::index_t>& indices = shape.mesh.indices;
    const size_t nTriangles = indices.size() / 3;

    // A vertex is one combination of position, texture coordinate and normal; where the normal is
    // computed, also of the smoothing group (or of the triangle, outside any group).
    using VertexKey = std::tuple<int, int, int, int64_t>;
    std::map<VertexKey, uint16_t> vertexOf;
    std::vector<VertexKey> vertices;
    std::vector<uint16_t> corners(indices.size());
    bool bTextured = m_eTexCoords == TexCoords::EveryGeometry;
    const auto ObjectWhere = [this, &shape] {
        const auto object = m_Lines.objects.find(shape.name);
        const std::string sWhere = object != m_Lines.objects.end() ? object->second.Where() : m_sObjPath;
        return shape.name.empty() ? sWhere : sWhere + ": object \"" + shape.name + "\"";
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        const tinyobj::index_t& index = indices[i];
        // The checks saw every index within what the file gives; the OBJ reader, which splits
        // lines its own way, must have read the same.
        if (!IsIndexOf(index.vertex_index, attrib.vertices.size() / 3) ||
            (index.texcoord_index >= 0 && !IsIndexOf(index.texcoord_index, attrib.texcoords.size() / 2)) ||
            (index.normal_index >= 0 && !IsIndexOf(index.normal_index, attrib.normals.size() / 3))) {
            sError = ObjectWhere() + ": a face names a vertex, texture coordinate or normal that the OBJ reader "
                                     "does not read in the file";
            return false;
        }
        const size_t nTriangle = i / 3;
        const std::vector<unsigned>& groups = shape.mesh.smoothing_group_ids;
        const unsigned nGroup = nTriangle < groups.size() ? groups[nTriangle] : 0;
        // Zero stands for a given normal, positive numbers for smoothing groups and negative ones
        // for single triangles: group 5 gives 5, while triangles 0 and 7 outside any group give -1
        // and -8. The kinds cannot collide, and 64 bits hold the full unsigned range of group
        // numbers.
        const int64_t nSmoothing = index.normal_index >= 0 ? 0
                                   : nGroup != 0          ? int64_t{nGroup}
                                                          : -static_cast<int64_t>(nTriangle) - 1;
        const VertexKey key{index.vertex_index, index.texcoord_index, index.normal_index, nSmoothing};
        // One corner with a texture coordinate gives the whole geometry a set.
        bTextured = bTextured || index.texcoord_index >= 0;
        // The next free index is offered, and emplace keeps the old one if the key is known. The
        // limit is tested for new keys alone, so a full geometry can still reuse its vertices. The
        // largest value cast is 65535, which fits, and the indices kept end at 65534.
        auto [it, bNew] = vertexOf.emplace(key, static_cast<uint16_t>(vertices.size()));
        if (bNew) {
            if (vertices.size() == MAX_VERTICES) {
                sError = ObjectWhere() + " has more than " + std::to_string(MAX_VERTICES) +
                         " vertices; a geometry holds at most " + std::to_string(MAX_VERTICES);
                return false;
            }
            vertices.push_back(key);
        }
        corners[i] = it->second;
    }

    // The materials this object uses, in the order of first use.
    std::vector<int> usedMaterials;
    std::vector<uint16_t> triangleMaterials(nTriangles);
    for (size_t t = 0; t < nTriangles; ++t) {
        // A triangle without a material entry counts as -1, which leads to the default material
        // below.
        const int nSource = t < shape.mesh.material_ids.size() ? shape.mesh.material_ids[t] : -1;
        auto it = std::find(usedMaterials.begin(), usedMaterials.end(), nSource);
        if (it == usedMaterials.end())
            it = usedMaterials.insert(usedMaterials.end(), nSource);
        // Triangles store a place in this object's own list, not the source's number: source
        // materials 4, -1, 4 make the list 4, -1 and the triangles 0, 1, 0.
        triangleMaterials[t] = static_cast<uint16_t>(it - usedMaterials.begin());
    }
    bool bColoured = false;
    std::vector<RpMaterial*> materials;
    for (int nSource : usedMaterials) {
        RpMaterial* pMaterial = nSource >= 0 && static_cast<size_t>(nSource) < m_Materials.size()
                                    ? m_Materials[static_cast<size_t>(nSource)]
                                    : DefaultMaterial();
        if (pMaterial == nullptr) {
            sError = "out of memory";
            return false;
        }
        const RwRGBA& c = pMaterial->color;
        // The flag belongs to the whole geometry, so one material that is not opaque white turns
        // modulation on for all of them.
        bColoured = bColoured || c.red != 255 || c.green != 255 || c.blue != 255 || c.alpha != 255;
        materials.push_back(pMaterial);
    }

    // Vertex colours are the geometry's prelight colours, drawn as painted: the colours are the
    // light, and the scene's lights leave the geometry alone.
    const bool bPrelit = m_Lines.bVertexColours && attrib.colors.size() == attrib.vertices.size();
    const uint32_t nFlags = rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | (bPrelit ? rpGEOMETRYPRELIT : rpGEOMETRYLIGHT) |
                            (bTextured ? rpGEOMETRYTEXTURED : 0u) | (bColoured ? rpGEOMETRYMODULATEMATERIALCOLOR : 0u);
    RpGeometry* pGeometry =
        RpGeometryCreate(static_cast<int32_t>(vertices.size()), static_cast<int32_t>(nTriangles), nFlags);
    RpAtomic* pAtomic = RpAtomicCreate();
    if (pGeometry == nullptr || pAtomic == nullptr) {
        if (pGeometry != nullptr)
            RpGeometryDestroy(pGeometry);
        if (pAtomic != nullptr)
            RpAtomicDestroy(pAtomic);
        sError = "out of memory";
        return false;
    }
    // The order must be that of usedMaterials, because triangleMaterials holds places in that
    // list.
    for (RpMaterial* pMaterial : materials)
        _rpMaterialListAppendMaterial(&pGeometry->matList, pMaterial);

    RpMorphTarget& target = pGeometry->morphTargets[0];
    for (size_t v = 0; v < vertices.size(); ++v) {
        const auto& [nPosition, nTexCoord, nNormal, nSmoothing] = vertices[v];
        target.verts[v] = Attribute(attrib.vertices, nPosition);
        if (bPrelit) {
            const RwV3d colour = Attribute(attrib.colors, nPosition);
            pGeometry->preLitLum[v] = {ColourByte(colour.x), ColourByte(colour.y), ColourByte(colour.z), 255};
        }
        // Source normals need not have unit length. Vertices without one are filled in further
        // down, once the triangles have been summed.
        if (nNormal >= 0)
            target.normals[v] = Normalized(Attribute(attrib.normals, nNormal));
        if (bTextured && nTexCoord >= 0) {
            const auto n = static_cast<size_t>(nTexCoord) * 2;
            // OBJ counts v from the bottom of the image and the geometry from the top, so 0.25
            // becomes 0.75.
            pGeometry->texCoords[0][v] = {attrib.texcoords[n], 1.0f - attrib.texcoords[n + 1]};
        }
    }
    // Computed normals: each triangle's area-weighted normal, summed over the vertices that share
    // a position within a smoothing group.
    std::map<std::pair<int, int64_t>, RwV3d> sums;
    for (size_t t = 0; t < nTriangles; ++t) {
        const RwV3d& a = target.verts[corners[3 * t]];
        // The cross product is as long as twice the triangle's area, so leaving it unnormalized is
        // what gives large triangles more weight. Its direction follows the order of the corners.
        const RwV3d normal = Cross(Sub(target.verts[corners[3 * t + 1]], a), Sub(target.verts[corners[3 * t + 2]], a));
        for (size_t c = 0; c < 3; ++c) {
            const VertexKey& key = vertices[corners[3 * t + c]];
            if (std::get<2>(key) >= 0)
                continue;
            // The key leaves out the texture coordinate, so vertices split along a texture seam
            // get the same normal and the seam does not show in the lighting. Outside a group the
            // number is the triangle's own, which keeps it flat.
            RwV3d& sum = sums[{std::get<0>(key), std::get<3>(key)}];
            sum = {sum.x + normal.x, sum.y + normal.y, sum.z + normal.z};
        }
        pGeometry->triangles[t] = {{corners[3 * t], corners[3 * t + 1], corners[3 * t + 2]}, triangleMaterials[t]};
    }
    for (size_t v = 0; v < vertices.size(); ++v)
        if (std::get<2>(vertices[v]) < 0)
            target.normals[v] = Normalized(sums[{std::get<0>(vertices[v]), std::get<3>(vertices[v])}]);

    // The bounding sphere: around the centre of the bounding box.
    RwV3d low = target.verts[0];
    RwV3d high = target.verts[0];
    for (const RwV3d& p : target.verts) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const RwV3d centre{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    float fRadius = 0.0f;
    // The radius reaches to the farthest vertex, not to the corner of the box, so the sphere can
    // be smaller than one around the whole box.
    for (const RwV3d& p : target.verts) {
        const RwV3d d = Sub(p, centre);
        fRadius = std::max(fRadius, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
    target.boundingSphere = {centre, fRadius};

    // All atomics share the clump's root frame, so positions stay as the source gives them.
    RpAtomicSetFrame(pAtomic, m_Model.pClump->frame);
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpGeometryDestroy(pGeometry); // the atomic holds it
    RpClumpAddAtomic(m_Model.pClump, pAtomic);
    return true;
}

} // namespace

// Either pointer is null if its creation failed or the sources did not pass the checks. The clump
// goes first, since its materials point to textures in the dictionary.
BuiltModel::~BuiltModel()
{
    if (pClump != nullptr)
        RpClumpDestroy(pClump);
    if (pDict != nullptr)
        RwTexDictionaryDestroy(pDict);
}

// The callback keeps a reference to the model, so the options must not outlive it. For a material
// without shader data it writes nothing.
ClumpWriteOptions ModelWriteOptions(const BuiltModel& model)
{
    return {.fnMaterialData = [&model](ChunkWriter& writer, const RpMaterial* pMaterial) {
        if (const auto it = model.shaderMaterials.find(pMaterial); it != model.shaderMaterials.end())
            WriteShaderMaterial(writer, it->second);
    }};
}

// Expects a new, empty model, as Build overwrites its pointers without freeing what they held.
// Warnings gathered before a failure stay in the model for the caller to show.
bool BuildModel(const std::string& sObjPath, const std::vector<std::string>& textureFolders, TexCoords eTexCoords,
                BuiltModel& model, std::string& sError)
{
    SourceLines lines;
    if (!CheckObjSource(sObjPath, lines, model.warnings, sError))
        return false;
    ObjContents contents;
    if (!ReadObjSources(sObjPath, lines, contents, model.warnings, sError))
        return false;
    // Declared after lines and contents, to which it holds references, so it is destroyed before
    // them.
    Builder builder(sObjPath, textureFolders, eTexCoords, lines, contents, model);
    return builder.Build(sError);
}
