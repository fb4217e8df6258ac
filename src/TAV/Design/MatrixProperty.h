#pragma once
// Matrix property texts. Written "identity", or "pos" and the translation as a position, then
// either "rot" with the rotation's angles x, y, z in degrees (and "len" with the lengths of the
// rows when they are scaled), or the "right", "up" and "at" rows as positions. Which form is
// written follows from the matrix's values, not from the kit's flags on it: one value, one text.
//
// Read: "identity", or clauses in any order, each a word and its value: "pos" (position),
// "rot" (three angles in degrees), "scale" or "len" (three axis scales), "right", "up", "at"
// (rows as positions). Reading stops at the first word that starts no clause.
#include "Kits/RenderWare/RwMatrix.h"

#include <span>

char* FormatMatrix(const RwMatrix& matrix, std::span<char> buffer);
bool ParseMatrix(const char* pText, RwMatrix& rMatrix, const char** ppEnd);
