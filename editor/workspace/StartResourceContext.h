#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "editor/document/ResourceContext.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::EditorStartedContext::Contexts {

// The resources an editor visit opens with, and the size of the picture it starts from.
class StartResourceContext : public Platform::Runtime::Object {
 public:
  float Height = 0;
  float Width = 0;
  // In layer order; unset until the creator assigns a list.
  std::optional<std::vector<std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>>> Items;
};

}  // namespace LumivaPro::EditorStartedContext::Contexts
