#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/ICommandItem.h"
#include "editor/document/Modes.h"
#include "editor/document/ResourceItemType.h"
#include "editor/document/SpritesConfigurationCommand.h"

namespace LumivaPro::Editor {

// Which commands, eraser tools and settings groups the editor offers for each kind of sprite,
// from the packaged configuration file. The static lookups read the process's one table, loaded
// on first use; a file that is missing or malformed fails that use and every later one.
//
// A kind without a record fails with an invalid-operation error naming it; a record without the
// list asked for fails with an argument-null error naming "source".
class SpritesConfiguration {
 public:
  using Groups = std::vector<std::shared_ptr<SettingsGroup>>;

  static constexpr std::string_view FileUri = "ms-appx:///Assets/jsons/SpriteConfiguration/SpriteConfiguration.json";

  // The records of one configuration file, in file order.
  class Table {
   public:
    explicit Table(std::vector<std::shared_ptr<SpritesConfigurationCommand>> records);
    // Reads the file with the member-name reader; fails as the file does.
    static std::shared_ptr<const Table> FromFile(const std::filesystem::path& path);

    const std::vector<std::shared_ptr<SpritesConfigurationCommand>>& Records() const { return records_; }
    // The first record of the kind, compared exactly by member name.
    const SpritesConfigurationCommand& RecordOf(ResourceItemType kind) const;

    // Object-mode lists in ObjectMode, brush-mode lists in every other mode.
    CommandItems GetPrimaryCommands(ResourceItemType toolType, Modes mode) const;
    CommandItems GetSecondaryCommands(ResourceItemType toolType, Modes mode) const;
    std::vector<std::string> GetAvailableTools(ResourceItemType toolType) const;
    Groups GetSettingsGroups(ResourceItemType toolType) const;
    // A new list of the groups whose Tag is `tag`.
    Groups GetSettingsGroups(ResourceItemType toolType, std::string_view tag) const;

   private:
    std::vector<std::shared_ptr<SpritesConfigurationCommand>> records_;
  };

  // Loads the process's table unless it is loaded; raises the failure of a load that failed.
  static void LoadJson();
  static std::shared_ptr<const Table> Current();

  static CommandItems GetPrimaryCommands(ResourceItemType toolType, Modes mode);
  static CommandItems GetSecondaryCommands(ResourceItemType toolType, Modes mode);
  // The editor's commands whose ItemTitle the list names, in the order of each name's first
  // occurrence; names without a command and commands without a name drop out, and a title
  // named twice comes twice. Computed at each call; a null list fails with "source".
  static CommandItems GetCommands(const std::optional<std::vector<std::string>>& names);
  static std::vector<std::string> GetAvailableTools(ResourceItemType toolType);
  static Groups GetSettingsGroups(ResourceItemType toolType);
  static Groups GetSettingsGroups(ResourceItemType toolType, std::string_view tag);
};

}  // namespace LumivaPro::Editor
