#pragma once
// The model writer: a Wavefront OBJ file (with the MTL files it names) written as a model file
// (".dff", the clump chunk), and each texture its materials name written as the BMP image
// NAME.bmp in an image folder. The game finds a model's textures by name: in the level's texture
// dictionary, or as BMP images in the folders of its image path (Data\Game\Enemies\Textures and
// Data\Game\HUD\Textures of the drive), which is where the image folder belongs.
#include <string>
#include <vector>

struct ModelFiles {
    std::string sObjPath;
    std::string sModelPath;
    std::string sImageFolder;
    // Where texture images are looked for after the OBJ file's own folder.
    std::vector<std::string> textureFolders;
};

// False with "FILE:LINE: message" (or "FILE: message"); nothing is written then: the model and its
// images are written all or none. A texture whose image is NAME.bmp in the image folder already
// is left as it is; an image that another model's picture of the same name gave the folder is
// never replaced (see PictureRecord.h): the model is refused, naming both pictures. The OBJ
// reader's warnings and the writer's own (elements other than faces dropped, a model of the
// head-up display whose part has several materials) are added to the list.
bool WriteModelFiles(const ModelFiles& files, std::vector<std::string>& warnings, std::string& sError);
