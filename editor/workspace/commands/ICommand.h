#pragma once

#include <memory>
#include <string>

#include "editor/document/ICommandItem.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Editor {

class EditorViewModel;

// A command of the editor's command boxes. Each class has one stateless instance for the process;
// what it works on is the editor it is handed.
class ICommand : public Platform::Runtime::Object, public ICommandItem {
 public:
  // The localized caption, looked up at each read.
  virtual std::string Title() const = 0;
  virtual std::string Thumbnail() const = 0;
  virtual Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) = 0;
};

// A command of the eraser mode's apply/cancel bar.
class IEditorCommand : public Platform::Runtime::Object {
 public:
  virtual Platform::Threading::Task<> HandleCommand(std::shared_ptr<EditorViewModel> editor) = 0;
};

}  // namespace LumivaPro::Editor
