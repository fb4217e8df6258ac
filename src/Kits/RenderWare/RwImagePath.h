#pragma once
// What the image search path holds for a name, for a reader that must say why a texture of that
// name was not found: whether _rwImageReadAlongPath finds a file of it, and which files it looks for.
#include <string>

// Whether a file of the name is on the path, readable or not.
bool _rwImageExistsAlongPath(const char* pName);
// The files looked for, for a message: "NAME.bmp in FOLDER or FOLDER".
std::string _rwImageSearchText(const char* pName);
