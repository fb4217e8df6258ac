/*
 * Passes file calls on to the C library, except opening and the existence test, which go through
 * the platform's drive.
 */
#include "Kits/RenderWare/RwFile.h"

#include "Platform/Files/Drive.h"

FILE* rwfopen(const char* pPath, const char* pMode) { return Platform::OpenDriveFile(pPath, pMode); }

int rwfclose(FILE* pFile) { return std::fclose(pFile); }

// Counts whole items, not bytes: 10 bytes left, read as items of 4, answer 2.
size_t rwfread(void* pBuffer, size_t nSize, size_t nCount, FILE* pFile)
{
    return std::fread(pBuffer, nSize, nCount, pFile);
}

size_t rwfwrite(const void* pBuffer, size_t nSize, size_t nCount, FILE* pFile)
{
    return std::fwrite(pBuffer, nSize, nCount, pFile);
}

int rwfflush(FILE* pFile) { return std::fflush(pFile); }

char* rwfgets(char* pBuffer, int nSize, FILE* pFile) { return std::fgets(pBuffer, nSize, pFile); }

// Becomes true only after a read has run into the end.
bool rwfeof(FILE* pFile) { return std::feof(pFile) != 0; }

int rwfseek(FILE* pFile, long nOffset, int nOrigin) { return std::fseek(pFile, nOffset, nOrigin); }

long rwftell(FILE* pFile) { return std::ftell(pFile); }

bool rwfexist(const char* pPath) { return Platform::DriveFileExists(pPath); }
