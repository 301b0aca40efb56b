#pragma once

#include <string>
#include <string_view>

namespace Lumiva::ViewModels {

// The preferences' texts: the current culture's text of `key`, else the English catalogue's, else
// `englishDefault` for a key the catalogue lacks.
std::string PreferenceText(std::string_view key, std::string_view englishDefault);

}  // namespace Lumiva::ViewModels
