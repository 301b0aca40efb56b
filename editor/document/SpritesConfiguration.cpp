/*
 * Answers which commands, tools and settings groups belong to a kind of sprite, from a table of
 * records parsed once from a JSON file. The static lookups go through Current(), which loads the
 * table on first use and keeps either it or the failure in one process-wide slot; they then
 * forward to the table. The table finds the kind's record and hands back copies of its lists, with
 * command names first resolved to command objects by GetCommands. No call order is needed, since
 * any lookup triggers the load.
 */
#include "editor/document/SpritesConfiguration.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/PathResolver.h"

namespace LumivaPro::Editor {
namespace {

// The outcome of the one load: the table, or the failure raised again at every use.
struct Loaded {
  // Exactly one of the two members is set once the load has ended; Current() tests failure first.
  std::shared_ptr<const SpritesConfiguration::Table> table;
  std::exception_ptr failure;
};

Platform::Runtime::GlobalSlot<std::shared_ptr<const Loaded>> loaded;

// Returns a reference into the caller's optional, so the record that owns the list must outlive
// its use.
template <class T>
const T& Required(const std::optional<T>& list) {
  if (!list) throw Platform::Runtime::ArgumentNullException("source");
  return *list;
}

}  // namespace

SpritesConfiguration::Table::Table(std::vector<std::shared_ptr<SpritesConfigurationCommand>> records)
    : records_(std::move(records)) {}

std::shared_ptr<const SpritesConfiguration::Table> SpritesConfiguration::Table::FromFile(
    const std::filesystem::path& path) {
  auto stream = Platform::Storage::FileStream::Open(path, Platform::Storage::FileAccessMode::Read);
  const std::string text = stream->ReadToEndAsText();
  stream->Close();
  auto records = Platform::Json::Deserialize<std::vector<std::shared_ptr<SpritesConfigurationCommand>>>(text);
  // An empty parse result becomes a format error here, so the dereference below always has a
  // value.
  if (!records) throw Platform::Runtime::FormatException("The sprite configuration holds no list of records.");
  return std::make_shared<const Table>(std::move(*records));
}

const SpritesConfigurationCommand& SpritesConfiguration::Table::RecordOf(ResourceItemType kind) const {
  const std::string name = ToString(kind);
  // Null records are passed over, and a kind whose name is empty matches nothing, not even a
  // record with an empty SpriteType. The error below then shows the kind's number instead.
  for (const auto& record : records_)
    if (record && !name.empty() && record->SpriteType == name) return *record;
  throw Platform::Runtime::InvalidOperationException("The sprite configuration has no record for the kind \"" +
                                                     (name.empty() ? std::to_string(static_cast<int>(kind)) : name) +
                                                     "\".");
}

CommandItems SpritesConfiguration::Table::GetPrimaryCommands(ResourceItemType toolType, Modes mode) const {
  const auto& record = RecordOf(toolType);
  return GetCommands(mode == Modes::ObjectMode ? record.ObjectModePrimaryCommands : record.BrushModePrimaryCommands);
}

CommandItems SpritesConfiguration::Table::GetSecondaryCommands(ResourceItemType toolType, Modes mode) const {
  const auto& record = RecordOf(toolType);
  return GetCommands(mode == Modes::ObjectMode ? record.ObjectModeSecondaryCommands
                                               : record.BrushModeSecondaryCommands);
}

std::vector<std::string> SpritesConfiguration::Table::GetAvailableTools(ResourceItemType toolType) const {
  return Required(RecordOf(toolType).Tools);
}

// Only the list is copied: its groups are the table's own objects, so a change to one shows in
// every later lookup.
SpritesConfiguration::Groups SpritesConfiguration::Table::GetSettingsGroups(ResourceItemType toolType) const {
  return Required(RecordOf(toolType).SettingsGroups);
}

SpritesConfiguration::Groups SpritesConfiguration::Table::GetSettingsGroups(ResourceItemType toolType,
                                                                            std::string_view tag) const {
  Groups matching;
  // Null groups are dropped here, though the overload without a tag returns them. No match gives
  // an empty list; only an absent list throws.
  for (const auto& group : Required(RecordOf(toolType).SettingsGroups))
    if (group && group->Tag == tag) matching.push_back(group);
  return matching;
}

void SpritesConfiguration::LoadJson() { Current(); }

std::shared_ptr<const SpritesConfiguration::Table> SpritesConfiguration::Current() {
  // Made under the slot's lock: two first uses on two threads read the file once.
  auto state = loaded.GetOrMake([] {
    auto outcome = std::make_shared<Loaded>();
    // Caught inside the factory so that a failed load also yields a state to store.
    try {
      outcome->table = Table::FromFile(Platform::Storage::PathResolver::FromApplicationUri(FileUri));
    } catch (...) {
      outcome->failure = std::current_exception();
    }
    return std::shared_ptr<const Loaded>(std::move(outcome));
  });
  if (state->failure) std::rethrow_exception(state->failure);
  return state->table;
}

CommandItems SpritesConfiguration::GetPrimaryCommands(ResourceItemType toolType, Modes mode) {
  // The pointer returned by Current() lives until the end of this statement, and the result is
  // returned by value, so nothing refers to the table afterwards.
  return Current()->GetPrimaryCommands(toolType, mode);
}

CommandItems SpritesConfiguration::GetSecondaryCommands(ResourceItemType toolType, Modes mode) {
  return Current()->GetSecondaryCommands(toolType, mode);
}

CommandItems SpritesConfiguration::GetCommands(const std::optional<std::vector<std::string>>& names) {
  const auto& list = Required(names);
  // The keys view the strings in the caller's list, which stays unchanged during the call.
  // try_emplace keeps the first index of a repeated name.
  std::unordered_map<std::string_view, std::size_t> firstIndex;
  for (std::size_t i = 0; i < list.size(); ++i) firstIndex.try_emplace(list[i], i);
  std::vector<std::pair<std::size_t, std::shared_ptr<ICommandItem>>> pairs;
  for (const auto& command : AllCommandItems()) {
    if (!command) continue;
    const std::string title = command->ItemTitle();
    auto found = firstIndex.find(title);
    if (found == firstIndex.end()) continue;
    // Paired with every occurrence of its title.
    for (const auto& name : list)
      if (name == title) pairs.emplace_back(found->second, command);
  }
  // With names A, B, A and commands B, A, the pairs are (1, B), (0, A), (0, A), which sort to A,
  // A, B. Stability keeps different commands with the same title in AllCommandItems order.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  CommandItems commands;
  commands.reserve(pairs.size());
  for (auto& [index, command] : pairs) commands.push_back(std::move(command));
  return commands;
}

std::vector<std::string> SpritesConfiguration::GetAvailableTools(ResourceItemType toolType) {
  return Current()->GetAvailableTools(toolType);
}

SpritesConfiguration::Groups SpritesConfiguration::GetSettingsGroups(ResourceItemType toolType) {
  return Current()->GetSettingsGroups(toolType);
}

SpritesConfiguration::Groups SpritesConfiguration::GetSettingsGroups(ResourceItemType toolType, std::string_view tag) {
  return Current()->GetSettingsGroups(toolType, tag);
}

}  // namespace LumivaPro::Editor
