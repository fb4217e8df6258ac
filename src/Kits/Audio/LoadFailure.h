#pragma once
// The one line the kit prints when a sound file is refused, or when it loads one that is damaged
// within and plays past its damage.
#include <string_view>

namespace AudioKit {

void ReportLoadFailure(const char* pPath, std::string_view sReason);
void ReportDamage(const char* pPath, std::string_view sDamage);

} // namespace AudioKit
