#pragma once

#include <memory>

#include "editor/document/ResourceContext.h"
#include "network/records/AddedObjects.h"
#include "platform/threading/Task.h"

namespace LumivaPro::TemplatesResourceParser {

// Turns one layer that a template adds into the record the editor makes a layer from. A failure
// (a member the layer needs, a lookup, a download) fails the task; nothing is caught here.
class ITemplateParser {
 public:
  using Record = std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>;

  virtual ~ITemplateParser() = default;
  // The object is taken by value: the task may outlive the caller's copy.
  virtual Platform::Threading::Task<Record> Parser(Network::AddedObjects item) = 0;
};

}  // namespace LumivaPro::TemplatesResourceParser
