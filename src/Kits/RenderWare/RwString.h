#pragma once
// The kit's string functions, through which the framework does its text handling. Every
// function that writes takes the size of its buffer: it never writes past it, always leaves a
// terminated text and cuts what does not fit. Source and destination may overlap.
#include <cstdarg>
#include <cstddef>

// Formats into the buffer; answers the length of the whole formatted text, so a result of
// nSize or more means that the text was cut.
int rwsprintf(char* pBuffer, size_t nSize, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
int rwvsprintf(char* pBuffer, size_t nSize, const char* pFormat, va_list args)
    __attribute__((format(printf, 3, 0)));

char* rwstrcpy(char* pDest, size_t nSize, const char* pSource);
char* rwstrcat(char* pDest, size_t nSize, const char* pSource);

size_t rwstrlen(const char* pText);
int rwstrcmp(const char* pA, const char* pB);
// Compares ignoring the case of the ASCII letters.
int rwstricmp(const char* pA, const char* pB);
const char* rwstrchr(const char* pText, int c);
const char* rwstrrchr(const char* pText, int c);
