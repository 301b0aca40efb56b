#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Value.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/markup/DataTemplateSelector.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/text/TextBlock.h"

namespace SelectorTesting {

// The selectors' fixture markup declares every template as a text block showing the template
// property's name: what a template shows names it. None shows "".
inline std::string NameOf(const std::shared_ptr<Platform::UI::DataTemplate>& chosen) {
  if (!chosen) return "";
  auto block = std::dynamic_pointer_cast<Platform::UI::TextBlock>(chosen->LoadContent());
  return block ? block->Text() : "(not a fixture template)";
}

// What a list shows for the item: the item-and-container form first, then the item alone.
inline std::string Chosen(Platform::UI::DataTemplateSelector& selector, const Platform::Runtime::Value& item) {
  return NameOf(Platform::UI::ChooseTemplate(selector, item, std::make_shared<Platform::UI::ContentPresenter>()));
}

// The form the selector does not answer, asked alone.
inline std::string ChosenByItemAlone(Platform::UI::DataTemplateSelector& selector,
                                     const Platform::Runtime::Value& item) {
  return NameOf(selector.SelectTemplate(item));
}
inline std::string ChosenWithContainer(Platform::UI::DataTemplateSelector& selector,
                                       const Platform::Runtime::Value& item) {
  return NameOf(selector.SelectTemplate(item, std::make_shared<Platform::UI::ContentPresenter>()));
}

// A selector as the fixture markup declares it, by its key.
template <class S>
std::shared_ptr<S> Declared(const Platform::UI::ResourceDictionary& markup, const std::string& key) {
  return markup.Lookup(key).As<std::shared_ptr<S>>();
}

}  // namespace SelectorTesting
