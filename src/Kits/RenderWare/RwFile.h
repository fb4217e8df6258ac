#pragma once
// The kit's file functions, through which the framework opens, reads and writes its files. Paths
// are data-drive paths ("D:\Data\..."), mapped and confined by the platform's drive.
#include <cstddef>
#include <cstdio>

FILE* rwfopen(const char* pPath, const char* pMode);
int rwfclose(FILE* pFile);
size_t rwfread(void* pBuffer, size_t nSize, size_t nCount, FILE* pFile);
size_t rwfwrite(const void* pBuffer, size_t nSize, size_t nCount, FILE* pFile);
int rwfflush(FILE* pFile);
// True when the path names an existing file (not a folder).
bool rwfexist(const char* pPath);
