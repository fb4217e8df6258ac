#pragma once
// The one line the kit prints when a sound file is refused.
#include <string_view>

namespace AudioKit {

void ReportLoadFailure(const char* pPath, std::string_view sReason);

} // namespace AudioKit
