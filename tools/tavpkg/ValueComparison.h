#pragma once
// Whether two texts of a property give the same value: word by word, numbers by their values
// (a length in any unit, "150m" as "15000cm"), within what the game's six significant digits
// keep of them, so that 123456.7 and the 123457 it is saved as are one value; other words
// without regard to letter case, as names and booleans are read. Transforms compare as the game
// reads them: "pos 0m 0m -0.75m" is "pos 0um 0um -7.5dm  rot 0 0 0".
#include <string_view>

bool SameValue(std::string_view sText, std::string_view sOther);
