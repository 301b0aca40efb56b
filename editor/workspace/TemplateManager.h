#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "editor/document/ResourceContext.h"
#include "network/records/TemplateItem.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace LumivaPro::TemplatesResourceParser {

// Turns a template document into one record per layer, each with its file downloaded and its
// starting settings filled. Create it with std::make_shared.
class TemplateManager : public Platform::Runtime::Object {
 public:
  using Record = std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>;

  explicit TemplateManager(std::optional<Network::TemplateItem> templateItem);

  // The records of the template's first action, in layer order: the background (its picture,
  // else its colour), the collage cells, then the added objects in document order. None when the
  // template has no first action. Steps run one after another; the first failure ends the parse
  // and reaches the caller as an invalid-operation error naming where in the template it
  // happened ("added_objects[2]"), with the failure itself as the inner error.
  Platform::Threading::Task<std::optional<std::vector<Record>>> GetTemplateData();

 private:
  std::optional<Network::TemplateItem> _template;
};

}  // namespace LumivaPro::TemplatesResourceParser
