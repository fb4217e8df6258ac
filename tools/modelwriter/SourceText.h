#pragma once
// Wavefront sources as other tools write them: text with a UTF-8 byte-order mark (which is
// skipped) or in UTF-16 (which is refused, saying so), file names with backslashes and in another
// case than the file's, as Windows finds them, and material names with spaces, as Blender's and
// 3ds Max's exporters write them.
#include <filesystem>
#include <string>
#include <vector>

// The file's text. False with "FILE: message" when it cannot be read or is UTF-16.
bool ReadSourceText(const std::string& sPath, std::string& sText, std::string& sError);

// The text split into lines, each without its line ending.
std::vector<std::string> SourceTextLines(const std::string& sText);

// The file that a source names relative to the folder ("\" separates folders as "/" does; a
// folder or file that is not there as written is matched in any case). Empty when none exists.
std::filesystem::path FindSourceFile(const std::filesystem::path& folder, const std::string& sName);

// The name of a file a source names, without folders and extension: "textures\wood.png" is "wood".
std::string SourceFileStem(const std::string& sName);

// The name of a file a source names, without folders: "C:\Users\me\stone.png" is "stone.png".
std::string SourceFileName(const std::string& sName);

// Whether a source names a file by an absolute path: from "/" or "\", or from a drive ("C:\...").
bool IsAbsoluteSourcePath(const std::string& sName);
