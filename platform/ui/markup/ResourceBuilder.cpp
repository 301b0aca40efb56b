/*
 * Turns the markup of resource dictionaries into ResourceDictionary objects. FillResources walks
 * an element's resource children and passes the entries to AddToDictionary, which builds each
 * value through the shared ElementBuilder and files it by key or by style target type. ReadMerged
 * handles a dictionary in another document and gives it a loader and name scope of its own. The
 * scope list in the shared load must match the dictionary being filled while an entry is built.
 */
#include "platform/ui/markup/ResourceBuilder.h"

#include <string_view>

#include "platform/runtime/Value.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/NameScope.h"
#include "platform/ui/markup/ElementBuilder.h"
#include "platform/ui/markup/MarkupDocument.h"
#include "platform/ui/markup/MarkupDocumentCache.h"
#include "platform/ui/markup/MarkupLoad.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/Style.h"

namespace Platform::UI {

using Runtime::Value;

std::shared_ptr<ResourceDictionary> ResourceBuilder::ReadMerged(const std::string& address, std::ptrdiff_t offset,
                                                                int depth) {
  try {
    auto document = MarkupDocumentCache::Read(address);
    ElementBuilder loader(document, std::make_shared<NameScope>(), ElementBuilder::CodeBehind::None);
    auto root = loader.LoadRoot(nullptr, depth);
    auto dictionary = std::dynamic_pointer_cast<ResourceDictionary>(root);
    if (!dictionary) document->Fail(0, "The root is not a ResourceDictionary.");
    dictionary->Source(address);
    return dictionary;
  } catch (const XamlParseException&) {
    // Passed on unchanged, so the error keeps the details given where it arose; other errors are
    // reported at `offset` in the document that asked for the dictionary.
    throw;
  } catch (const std::exception& error) {
    load_.document->Fail(offset, error.what());
  }
}

void ResourceBuilder::FillResources(pugi::xml_node node, FrameworkElement& element, int depth) {
  auto dictionary = element.Resources();
  for (auto child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    // Without a key, the written dictionary becomes the element's own and receives the entries
    // that follow; with a key it is an ordinary entry.
    if (std::string_view(child.name()) == "ResourceDictionary" && !child.attribute("x:Key")) {
      // <X.Resources><ResourceDictionary>…</ResourceDictionary></X.Resources>
      auto built = std::dynamic_pointer_cast<ResourceDictionary>(elements_.BuildElement(child, nullptr, depth + 1));
      element.Resources(built);
      dictionary = built;
      continue;
    }
    // The dictionary is the innermost scope while its entry is built, so implicit styles added by
    // earlier siblings are found by StyleBuilder::LookUpStyles.
    load_.resources.push_back(dictionary);
    AddToDictionary(child, *dictionary, depth + 1);
    load_.resources.pop_back();
  }
}

void ResourceBuilder::AddToDictionary(pugi::xml_node child, ResourceDictionary& dictionary, int depth) {
  const MarkupDocument& document = *load_.document;
  std::ptrdiff_t offset = child.offset_debug();
  std::string_view childName = child.name();
  if (childName.find('.') != std::string_view::npos) {
    if (childName.substr(childName.find('.') + 1) != "MergedDictionaries")
      document.Fail(offset, "'" + std::string(childName) + "' is not a property of a ResourceDictionary.");
    for (auto merged : child.children()) {
      if (merged.type() != pugi::node_element) continue;
      auto built = std::dynamic_pointer_cast<ResourceDictionary>(elements_.BuildElement(merged, nullptr, depth + 1));
      if (!built) document.Fail(merged.offset_debug(), "A merged dictionary must be a ResourceDictionary.");
      // Document order matters: lookups search this list from the back, so a later dictionary
      // hides an earlier one.
      dictionary.MergedDictionaries().push_back(built);
    }
    return;
  }
  auto key = child.attribute("x:Key");
  // A named resource (a storyboard) is found by its name too.
  if (!key) key = child.attribute("x:Name");
  Value built = elements_.BuildValue(child, depth);
  // A second owner of the style: the reference that TargetType returns below stays valid after
  // `built` is moved from.
  auto style = built.Is<std::shared_ptr<Style>>() ? built.As<std::shared_ptr<Style>>() : nullptr;
  // A key takes precedence over the target type, so a keyed style is not registered as implicit.
  if (key) {
    dictionary.Insert(key.value(), std::move(built));
  } else if (style && style->TargetType()) {
    dictionary.InsertImplicit(style->TargetType(), std::move(built));
  } else {
    document.Fail(offset, "A resource needs an x:Key.");
  }
}

}  // namespace Platform::UI
