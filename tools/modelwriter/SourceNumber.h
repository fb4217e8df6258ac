#pragma once
// A number of the Wavefront sources as the model holds it: a 32-bit float. A word that reads as a
// number may still be none the model can hold: "nan", "inf" and "1e999" (which reads as infinity)
// are not finite, and "1e39" is beyond a float; written as they stand they would leave the model
// with faces that nothing draws.
#include <string>

// Whether the word reads whole as a number, finite or not.
bool IsSourceNumber(const std::string& sWord);

// "" when the statement's word is a number the model can hold; else what is wrong with it, led by
// the statement's keyword.
std::string SourceNumberFault(const std::string& sKeyword, const std::string& sWord);

// The word's number (a word that SourceNumberFault passes).
float SourceNumber(const std::string& sWord);
