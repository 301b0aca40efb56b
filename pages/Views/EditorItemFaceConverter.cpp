/*
 * Turns a command or a tool into the one piece of text a binding names in its parameter. Convert
 * reads the parameter, FaceOfEditorItem picks the matching getter, and Convert then fits the
 * answer to the target type.
 */
#include "pages/Views/EditorItemFaceConverter.h"

#include <memory>
#include <optional>

#include "editor/workspace/ToolModelBase.h"
#include "editor/workspace/commands/ICommand.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Views {

namespace {

// Gives nullopt alike for an unknown part, a null pointer and an item of another type. Part names
// match by exact case, so "title" finds nothing.
std::optional<std::string> FaceOfEditorItem(const Platform::Runtime::Value& item, const std::string& part) {
  const bool title = part == "Title";
  if (!title && part != "Thumbnail") return std::nullopt;
  if (item.Is<std::shared_ptr<Editor::ICommand>>()) {
    auto command = item.As<std::shared_ptr<Editor::ICommand>>();
    if (command) return title ? command->Title() : command->Thumbnail();
  } else if (item.Is<std::shared_ptr<Editor::ToolModelBase>>()) {
    auto tool = item.As<std::shared_ptr<Editor::ToolModelBase>>();
    if (tool) return title ? tool->ToolTitle() : tool->Thumbnail();
  }
  return std::nullopt;
}

}  // namespace

Platform::Runtime::Value EditorItemFaceConverter::Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                                          const Platform::Runtime::Value& parameter, const std::string&) {
  const std::string part = parameter.Is<std::string>() ? parameter.As<std::string>() : std::string();
  auto face = FaceOfEditorItem(value, part);
  // Only an optional target can tell a missing face from an empty one; for other targets nullopt
  // becomes an empty string.
  if (targetType == std::type_index(typeid(std::optional<std::string>))) return Platform::Runtime::Value(face);
  return Platform::Runtime::Value(face.value_or(std::string()));
}

Platform::Runtime::Value EditorItemFaceConverter::ConvertBack(const Platform::Runtime::Value&, std::type_index,
                                                              const Platform::Runtime::Value&, const std::string&) {
  // One way only: a caption or icon name does not lead back to its item.
  return {};
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::EditorItemFaceConverter) {}
