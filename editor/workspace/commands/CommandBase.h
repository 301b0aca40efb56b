#pragma once

#include <memory>
#include <string>

#include "editor/workspace/ToolModelBase.h"
#include "editor/workspace/commands/ICommand.h"

namespace LumivaPro::Editor {

// A command box command's fixed face: its configuration name, caption key and icon.
class CommandBase : public ICommand {
 public:
  CommandBase(std::string itemTitle, std::string titleKey, std::string thumbnail)
      : itemTitle_(std::move(itemTitle)), titleKey_(std::move(titleKey)), thumbnail_(std::move(thumbnail)) {}

  std::string Title() const override;
  std::string ItemTitle() const override { return itemTitle_; }
  std::string Thumbnail() const override { return thumbnail_; }

 protected:
  // The tool box's first tool of the kind; none when it holds none.
  static std::shared_ptr<ToolModelBase> FirstToolOfType(EditorViewModel& editor, ToolType type);

 private:
  const std::string itemTitle_;
  const std::string titleKey_;
  const std::string thumbnail_;
};

}  // namespace LumivaPro::Editor
