#pragma once
// The package lines that named data files, kept while the packages load, so that a line of
// output about a file can say where a package named it. A file that several lines name is laid
// at the line of the instance that the package reader has in hand as the output comes (its
// clump asset being read, its sound sample being initialised), else at the last line that named
// it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TPackageLine {
    std::string sPackage;
    uint32_t nLine;
};

void ListenToFileNamings();

// The package line that named a file which the text names: the path as the package wrote it, or
// as the drive resolves it ("D:\..."), in any case and with either separator, also at the end of
// a longer path (a search path before it).
std::optional<TPackageLine> FindPackageLineOfFile(std::string_view sText);
