#pragma once

#include <string_view>

namespace AppModel {

// Names in the local settings. Paths are relative to the local folder, with the separators the
// path resolver normalises.
struct LocalStorageKey {
  // The settings container every LocalStorageManager value lives in.
  static constexpr std::string_view LumivaContainerKey = "LumivaContainer";
  static constexpr std::string_view RateUsContainer = "RateUsLM";
  static constexpr std::string_view LumivaPrefix = "LM";
  static constexpr std::string_view SessionStateFilename = "_sessionStateLM.xml";
  static constexpr std::string_view CacheStorageKey = "cache\\storageFiles";
  static constexpr std::string_view UserTagsIsolatedStorageKey = "userTagsIsolatedStorageKey";
  // The signed-in user's file.
  static constexpr std::string_view UserDataFolderPath = "LMuser_data\\user.json";
};

}  // namespace AppModel
