#pragma once

#include "platform/runtime/Object.h"
#include "strings/TextKey.h"
#include "strings/TextTable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace LocalizeRes::Resources {

// The text table: every text the user interface shows, one table per culture, with the English
// catalogue built into each key's accessor as the last fallback.
//
// Read a text through its accessor, AppResources::gen_cancel(), or by key name through
// LocalizedStrings::GetLocalizedResourceByKey. Texts are views of data that lives as long as the
// program and may be read from any thread. The first use of any member builds the registry once;
// a thread that arrives meanwhile waits for it.
class AppResources final : public Platform::Runtime::Object {
 public:
  // Marks a table with its culture tag; the registration reads the tag from it.
  class StringDictionaryAttribute {
   public:
    // A missing or blank tag becomes the empty tag, the default table's.
    explicit StringDictionaryAttribute(const std::optional<std::string>& info);

    const std::optional<std::string>& CultureInfo() const noexcept { return cultureInfo_; }
    // Stores the value as given, blank or null included.
    void CultureInfo(std::optional<std::string> value) { cultureInfo_ = std::move(value); }

   private:
    std::optional<std::string> cultureInfo_;
  };

  // Lower-cased culture name to table.
  using Registry = std::unordered_map<std::string, const TextTable*>;

  AppResources(const AppResources&) = delete;
  AppResources& operator=(const AppResources&) = delete;

  static std::shared_ptr<AppResources> Instance();

  // The name last written, exactly as written (null included); empty until the first write.
  static std::optional<std::string> Culture();
  // Selects the table of the whole name, else of its part before the first "-"; a name that is
  // null, blank or finds no table leaves no table selected, and every text is then English.
  static void Culture(std::optional<std::string> value);

  // The selected table's text for `key`, else the default table's, else none.
  static std::optional<std::string_view> GetString(std::string_view key);
  // As above for the table that `culture` would select, without changing the selection.
  static std::optional<std::string_view> GetString(std::string_view key,
                                                   std::optional<std::string_view> culture);

  static const Registry& PrimaryLoacalizedStrings();
  // The table the culture selected, null when none is.
  static const TextTable* CurrentTable() noexcept;

  // The selected table's text for the key, else its English text; never empty.
  static std::string_view Text(TextKey key) noexcept;

#define LOCALIZERES_TEXT_KEY(id, name) \
  static std::string_view id() noexcept { return Text(TextKey::id); }
#include "strings/generated/TextKeys.inc"
#undef LOCALIZERES_TEXT_KEY

  // The culture tables, each under the member name that carries its tag.
#define LOCALIZERES_TEXT_TABLE(field, tag) const TextTable& field() const noexcept;
#include "strings/generated/TextTables.inc"
#undef LOCALIZERES_TEXT_TABLE

 private:
  struct State;
  AppResources() = default;
  static State& GetState();
  static std::optional<std::string_view> GetPrimeryString(TextKey key) noexcept;
  static void AddCulture(Registry& registry, std::string_view cultue, const TextTable* dic);
  static const TextTable* TryGetNearistCulture(const Registry& registry, std::string_view culture);
};

}  // namespace LocalizeRes::Resources
