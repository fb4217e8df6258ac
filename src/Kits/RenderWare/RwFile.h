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
// One line, its line feed kept, cut to nSize - 1 characters; NULL at the end or on failure.
char* rwfgets(char* pBuffer, int nSize, FILE* pFile);
bool rwfeof(FILE* pFile);
int rwfseek(FILE* pFile, long nOffset, int nOrigin);
// Where the file stands; -1 on failure.
long rwftell(FILE* pFile);
// True when the path names an existing file (not a folder).
bool rwfexist(const char* pPath);
