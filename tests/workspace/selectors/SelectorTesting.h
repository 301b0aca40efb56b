#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Value.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/markup/DataTemplateSelector.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/text/TextBlock.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"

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

// One form asked alone: for the form a selector does not answer.
inline std::string ChosenByItemAlone(Platform::UI::DataTemplateSelector& selector,
                                     const Platform::Runtime::Value& item) {
  return NameOf(selector.SelectTemplate(item));
}
inline std::string ChosenWithContainer(Platform::UI::DataTemplateSelector& selector,
                                       const Platform::Runtime::Value& item) {
  return NameOf(selector.SelectTemplate(item, std::make_shared<Platform::UI::ContentPresenter>()));
}

struct Case {
  std::string item;
  Platform::Runtime::Value value;
  std::string expected;
};

inline void ExpectChosen(Platform::UI::DataTemplateSelector& selector, const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(Chosen(selector, c.value), c.expected) << c.item;
}

// The selectors of a fixture package's "Views/Selectors.xaml", on the test dispatcher.
class SelectorTest : public Lumiva::Testing::DispatcherTest {
 protected:
  explicit SelectorTest(std::string package) : package_(std::move(package)) {}

  void SetUp() override {
    DispatcherTest::SetUp();
    folders_.SetEnvironment("LUMIVA_PACKAGE_DIR", package_);
    markup_ = std::dynamic_pointer_cast<Platform::UI::ResourceDictionary>(
        Platform::UI::XamlReader::Load("ms-appx:///Views/Selectors.xaml"));
    ASSERT_TRUE(markup_);
  }

  // A selector as the markup declares it, by its key.
  template <class S = Platform::UI::DataTemplateSelector>
  std::shared_ptr<S> Declared(const std::string& key) {
    return markup_->Lookup(key).As<std::shared_ptr<S>>();
  }

 private:
  std::string package_;
  Lumiva::Testing::RestoreGlobalSlots slots_;
  Lumiva::Testing::AppFolders folders_;
  std::shared_ptr<Platform::UI::ResourceDictionary> markup_;
};

}  // namespace SelectorTesting
