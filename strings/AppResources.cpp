/*
 * Maps lower-cased culture names to text tables in one process-wide registry and answers text
 * lookups from it. Writing the culture resolves the name to a table once and publishes that
 * pointer atomically, so a plain read of a text takes no lock. A key the selected table lacks
 * falls back to the built-in English text or, when looked up by name, to the default table. The
 * registry is filled on first use and not written afterwards, which is why it is searched without
 * a lock.
 */
#include "strings/AppResources.h"

#include "strings/CultureName.h"
#include "platform/runtime/Ascii.h"
#include "strings/TextData.h"

#include <atomic>
#include <mutex>

namespace LocalizeRes::Resources {

struct AppResources::State {
  State();

  Registry registry;
  std::shared_ptr<AppResources> instance;
  // Guards the name; the table pointer beside it is read without a lock by every accessor.
  std::mutex cultureMutex;
  std::optional<std::string> resourceCulture;
  std::atomic<const TextTable*> current{nullptr};

  void Select(std::optional<std::string> value);
};

AppResources::State::State() {
  // The registry is still empty here, but an empty name is blank and so is not looked up: the
  // state starts with no table and English texts.
  Select(std::string());
  instance = std::shared_ptr<AppResources>(new AppResources());
  for (std::size_t i = 0; i < TextData::kTableCount; ++i) {
    const StringDictionaryAttribute marker(TextData::kTableTags[i]);
    // The marker turns a blank tag into an empty one, not a missing one, so the default table is
    // registered too, under the empty name.
    if (marker.CultureInfo()) AddCulture(registry, *marker.CultureInfo(), &TextData::kTables[i]);
  }
}

// The caller holds cultureMutex, or is the constructor.
void AppResources::State::Select(std::optional<std::string> value) {
  const TextTable* table = nullptr;
  if (value && !IsBlank(*value)) table = TryGetNearistCulture(registry, *value);
  resourceCulture = std::move(value);
  current.store(table, std::memory_order_release);
}

// The State constructor must not come back here: re-entering a function-local static during its
// initialisation is undefined behaviour.
AppResources::State& AppResources::GetState() {
  // Never destroyed: texts may still be read while other statics are torn down at exit.
  static State* const state = new State();
  return *state;
}

AppResources::StringDictionaryAttribute::StringDictionaryAttribute(
    const std::optional<std::string>& info)
    : cultureInfo_(info && !IsBlank(*info) ? *info : std::string()) {}

std::shared_ptr<AppResources> AppResources::Instance() { return GetState().instance; }

// Returns a copy taken under the lock, since a writer may replace the string at any time.
std::optional<std::string> AppResources::Culture() {
  State& state = GetState();
  std::lock_guard lock(state.cultureMutex);
  return state.resourceCulture;
}

void AppResources::Culture(std::optional<std::string> value) {
  State& state = GetState();
  std::lock_guard lock(state.cultureMutex);
  // Name and table change under one lock, so two writers cannot leave the name of one beside the
  // table of the other.
  state.Select(std::move(value));
}

const AppResources::Registry& AppResources::PrimaryLoacalizedStrings() {
  return GetState().registry;
}

const TextTable* AppResources::CurrentTable() noexcept {
  return GetState().current.load(std::memory_order_acquire);
}

std::optional<std::string_view> AppResources::GetPrimeryString(TextKey key) noexcept {
  const TextTable* table = CurrentTable();
  if (table == nullptr) return std::nullopt;
  return table->Find(key);
}

std::string_view AppResources::Text(TextKey key) noexcept {
  if (auto text = GetPrimeryString(key)) return *text;
  return TextData::kDefaults[static_cast<std::size_t>(key)];
}

std::optional<std::string_view> AppResources::GetString(std::string_view key) {
  const auto id = TextKeyFromName(key);
  if (!id) return std::nullopt;
  if (auto text = GetPrimeryString(*id)) return text;
  return GetState().instance->Strings().Find(*id);
}

std::optional<std::string_view> AppResources::GetString(std::string_view key,
                                                        std::optional<std::string_view> culture) {
  State& state = GetState();
  const std::string name = culture ? Platform::Runtime::Ascii::ToLower(*culture) : std::string();
  bool isCurrent;
  {
    std::lock_guard lock(state.cultureMutex);
    // The stored name keeps its case while `name` is lowered: after "DE" is written, "de" does not
    // match here, but the registry search below finds the same table.
    isCurrent = state.resourceCulture == name;
  }
  if (isCurrent) return GetString(key);
  if (const TextTable* table = TryGetNearistCulture(state.registry, name)) {
    if (auto text = table->Find(key)) return text;
  }
  return state.instance->Strings().Find(key);
}

void AppResources::AddCulture(Registry& registry, std::string_view cultue, const TextTable* dic) {
  // A later table replaces an earlier one of the same name: that is how "en" comes to name the
  // "en" table although "en-us" registered it first.
  std::string name = Platform::Runtime::Ascii::ToLower(cultue);
  // "zh-Hans" is entered as "zh-hans" and then as "zh", where no hyphen is left and the loop ends.
  for (;;) {
    registry.insert_or_assign(name, dic);
    const auto hyphen = name.find('-');
    if (hyphen == std::string::npos) return;
    name.resize(hyphen);
  }
}

const TextTable* AppResources::TryGetNearistCulture(const Registry& registry,
                                                    std::string_view culture) {
  std::string name = Platform::Runtime::Ascii::ToLower(culture);
  // If "zh-Hans" is the only Chinese table, "zh-TW" misses as "zh-tw" and then finds it as "zh".
  for (;;) {
    if (const auto found = registry.find(name); found != registry.end()) return found->second;
    const auto hyphen = name.find('-');
    if (hyphen == std::string::npos) return nullptr;
    name.resize(hyphen);  // only the language part is tried, never an intermediate subtag
  }
}

}  // namespace LocalizeRes::Resources
