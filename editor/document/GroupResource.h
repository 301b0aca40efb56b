#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/ResourceContext.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Editor {

// What the document turns into sprites: one resource per sprite, and the title of their group.
class GroupResource : public Platform::Runtime::Object {
 public:
  std::vector<std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>> ResourceItems;
  std::optional<std::string> GroupTitle;
};

}  // namespace LumivaPro::Editor
