/*
 * Turns the POSIX locale variables into language tags and holds the language the application chose
 * for itself. PreferredLanguages reads the environment anew on each call and passes the values
 * through LanguageTagFromLocale, which yields an empty string for values to skip. The override is
 * a separate, mutex-guarded value, filled from an installed store on first read and written
 * through on each set.
 */
#include "platform/globalization/ApplicationLanguages.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "platform/runtime/Ascii.h"

namespace Platform::Globalization {

namespace {

std::mutex g_overrideMutex;
std::string g_override;
bool g_overrideLoaded = false;
// Both hooks run while g_overrideMutex is held. The mutex is not recursive, so a hook must not
// call PrimaryLanguageOverride or SetOverrideStore.
std::function<std::string()> g_load;
std::function<void(const std::string&)> g_save;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool IsAsciiAlpha(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return Runtime::Ascii::IsAlpha(c); });
}

// The locale that decides the language of messages, as the C library picks it.
std::string MessagesLocale() {
  // A variable set to the empty string counts as unset, and the search moves on to the next name.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    auto value = Env(name);
    if (!value.empty()) return value;
  }
  return {};
}

}  // namespace

// Example: "sr_RS.UTF-8@latin" splits into "sr_RS" and the modifier "latin", and becomes
// "sr-Latn-RS".
std::string ApplicationLanguages::LanguageTagFromLocale(const std::string& locale) {
  std::string base = locale;
  std::string modifier;
  // The modifier is taken before the codeset is cut, since erasing from the dot onwards would
  // remove it too.
  if (auto at = base.find('@'); at != std::string::npos) {
    modifier = base.substr(at + 1);
    base.erase(at);
  }
  if (auto dot = base.find('.'); dot != std::string::npos) base.erase(dot);
  std::replace(base.begin(), base.end(), '_', '-');

  std::string language = base.substr(0, base.find('-'));
  // "C.UTF-8" ends here: its language part "C" is shorter than two letters.
  if (!IsAsciiAlpha(language) || language.size() < 2 || language.size() > 3) return {};
  if (language == "C" || Runtime::Ascii::ToLower(language) == "posix") return {};

  std::string tag = Runtime::Ascii::ToLower(language);
  if (modifier == "latin") tag += "-Latn";
  if (modifier == "cyrillic") tag += "-Cyrl";
  if (auto dash = base.find('-'); dash != std::string::npos) {
    std::istringstream rest(base.substr(dash + 1));
    std::string part;
    // Region and script parts get their usual case, so "zh_hant_tw" becomes "zh-Hant-TW"; other
    // parts stay as written.
    while (std::getline(rest, part, '-')) {
      if (part.size() == 2 && IsAsciiAlpha(part))
        tag += "-" + Runtime::Ascii::ToUpper(part);
      else if (part.size() == 4 && IsAsciiAlpha(part))
        tag += "-" + Runtime::Ascii::ToUpper(part.substr(0, 1)) + Runtime::Ascii::ToLower(part.substr(1));
      else if (!part.empty())
        tag += "-" + part;
    }
  }
  return tag;
}

std::vector<std::string> ApplicationLanguages::PreferredLanguages() {
  std::vector<std::string> languages;
  auto add = [&](const std::string& locale) {
    auto tag = LanguageTagFromLocale(locale);
    if (!tag.empty() && std::find(languages.begin(), languages.end(), tag) == languages.end())
      languages.push_back(tag);
  };
  const auto locale = MessagesLocale();
  // The C library ignores LANGUAGE when the locale is C; so do we.
  if (!LanguageTagFromLocale(locale).empty()) {
    std::istringstream list(Env("LANGUAGE"));
    std::string entry;
    while (std::getline(list, entry, ':')) add(entry);
  }
  // The locale itself comes after the LANGUAGE entries: "de:en" with "de_DE.UTF-8" gives de, en,
  // de-DE.
  add(locale);
  if (languages.empty()) languages.push_back("en-US");
  return languages;
}

std::string ApplicationLanguages::PrimaryLanguageOverride() {
  std::lock_guard lock(g_overrideMutex);
  // Without a load hook the flag stays false, so a store installed later is still read.
  if (!g_overrideLoaded && g_load) {
    g_override = g_load();
    g_overrideLoaded = true;
  }
  return g_override;
}

void ApplicationLanguages::PrimaryLanguageOverride(const std::string& language) {
  std::lock_guard lock(g_overrideMutex);
  g_override = language;
  g_overrideLoaded = true;
  if (g_save) g_save(language);
}

void ApplicationLanguages::SetOverrideStore(std::function<std::string()> load,
                                            std::function<void(const std::string&)> save) {
  std::lock_guard lock(g_overrideMutex);
  g_load = std::move(load);
  g_save = std::move(save);
  // Forgets the cached value, so the next read asks the new store. An override set earlier in
  // memory is dropped, not saved to it.
  g_overrideLoaded = false;
  g_override.clear();
}

}  // namespace Platform::Globalization
