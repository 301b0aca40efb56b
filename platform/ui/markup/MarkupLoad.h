#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Object.h"

namespace Platform::UI {

class BindingExpression;
class FrameworkElement;
class MarkupDocument;
class NameScope;
class ResourceDictionary;
class Style;

// What the builders of one load (a file, or one use of a template's content) share.
struct MarkupLoad {
  std::shared_ptr<const MarkupDocument> document;
  std::shared_ptr<NameScope> names;
  std::weak_ptr<Runtime::Object> root;
  std::weak_ptr<FrameworkElement> templatedParent;
  bool inTemplate = false;
  bool hasCodeBehind = false;
  // The dictionaries in scope, innermost last.
  std::vector<std::shared_ptr<ResourceDictionary>> resources;
  // The styles being built, innermost last: a setter's property belongs to its style's target.
  std::vector<Style*> styles;
  // Bindings set while building, activated when the tree is whole.
  std::vector<std::shared_ptr<BindingExpression>> pending;
  std::shared_ptr<ResourceDictionary> application;
};

}  // namespace Platform::UI
