#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform::Globalization {

// The user's languages as BCP-47 tags ("de-DE", "zh-CN").
class ApplicationLanguages {
 public:
  // Most preferred first, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as the C library reads them.
  // Never empty: with no language set (C, POSIX, C.UTF-8) it is {"en-US"}.
  static std::vector<std::string> PreferredLanguages();

  // The language the application chose for itself; "" when none. It survives a restart once a
  // store is installed (the settings layer installs one at start-up); until then it lives in memory.
  static std::string PrimaryLanguageOverride();
  static void PrimaryLanguageOverride(const std::string& language);
  static void SetOverrideStore(std::function<std::string()> load,
                               std::function<void(const std::string&)> save);

  // "de_DE.UTF-8@euro" → "de-DE"; "" for C, POSIX and anything that names no language.
  static std::string LanguageTagFromLocale(const std::string& locale);
};

}  // namespace Platform::Globalization
