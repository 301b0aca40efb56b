#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Value.h"
#include "platform/ui/markup/MarkupExtensionParser.h"

namespace Platform::UI {

class Binding;
struct MarkupLoad;

// The value an attribute's markup extension stands for: a resource in scope ({StaticResource}),
// a binding ({Binding}, {TemplateBinding}), a relative source or null ({x:Null}). Part of
// XamlReader.
class MarkupExtensionEvaluator {
 public:
  explicit MarkupExtensionEvaluator(MarkupLoad& load) : load_(load) {}

  // The value of an extension, or the text itself ("{}" escapes a leading brace), for an
  // element `depth` levels deep: the extension and those inside it nest further, under the
  // file's depth limit. `offset` is where a fault is reported.
  Runtime::Value ValueOf(const std::string& text, std::ptrdiff_t offset, int depth);

 private:
  // An extension read from `text`, nested `level` levels deep.
  std::unique_ptr<MarkupExtension> Parse(std::string_view text, std::ptrdiff_t offset, int level) const;
  Runtime::Value Evaluate(const MarkupExtension& extension, std::ptrdiff_t offset, int level);
  // An argument of an extension `level` levels deep.
  Runtime::Value ValueOf(const MarkupExtension::Argument& argument, std::ptrdiff_t offset, int level);
  Runtime::Value StaticResource(const std::string& key, std::ptrdiff_t offset) const;
  std::shared_ptr<Binding> MakeBinding(const MarkupExtension& extension, std::ptrdiff_t offset, int level);

  MarkupLoad& load_;
};

}  // namespace Platform::UI
