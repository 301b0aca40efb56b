#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/runtime/Value.h"

namespace Platform::UI {

class Binding;
struct MarkupExtension;
struct MarkupLoad;

// The value an attribute's markup extension stands for: a resource in scope ({StaticResource}),
// a binding ({Binding}, {TemplateBinding}), a relative source or null ({x:Null}). Part of
// XamlReader.
class MarkupExtensionEvaluator {
 public:
  explicit MarkupExtensionEvaluator(MarkupLoad& load) : load_(load) {}

  // The value of an extension, or the text itself ("{}" escapes a leading brace); `offset` is
  // where a fault is reported.
  Runtime::Value ValueOf(const std::string& text, std::ptrdiff_t offset);

 private:
  Runtime::Value StaticResource(const std::string& key, std::ptrdiff_t offset) const;
  std::shared_ptr<Binding> MakeBinding(const MarkupExtension& extension, std::ptrdiff_t offset);

  MarkupLoad& load_;
};

}  // namespace Platform::UI
