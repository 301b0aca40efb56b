#pragma once

#include <memory>

namespace LumivaPro::Editor {

class PluginTools;
class SpritesModel;
class ToolBoxViewModel;

// The editor as its tools see it: the document, the tool box and the plug-in tools. The editor
// implements it, so the tools build below the editor and are tested without one.
class IToolHost {
 public:
  virtual ~IToolHost() = default;

  virtual std::shared_ptr<Editor::SpritesModel> SpritesModel() const = 0;
  virtual std::shared_ptr<Editor::ToolBoxViewModel> ToolBoxViewModel() const = 0;
  virtual std::shared_ptr<Editor::PluginTools> PluginTools() const = 0;
};

}  // namespace LumivaPro::Editor
