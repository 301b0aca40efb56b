/*
 * Looks a text up by key and returns it as a string the caller owns.
 */
#include "start/preferences/PreferenceTexts.h"

#include "strings/AppResources.h"

namespace Lumiva::ViewModels {

std::string PreferenceText(std::string_view key, std::string_view englishDefault) {
  return std::string(LocalizeRes::Resources::AppResources::GetString(key).value_or(englishDefault));
}

}  // namespace Lumiva::ViewModels
