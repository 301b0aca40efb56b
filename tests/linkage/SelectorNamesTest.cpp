// Every class a template selector names is registered under that name, with every property the
// selector reads from it by name, once the program's libraries are linked; a name that matched
// nothing would only show as an empty row. The classes not built yet are the exceptions, listed
// in one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "editor/workspace/selectors/NamedClass.h"
#include "platform/runtime/Type.h"
#include "tests/linkage/ClassesNotBuiltYet.h"

namespace {

using LumivaPro::DataTemplateSelectors::NamedClass;
using Platform::Runtime::Type;

// Each named class with the properties read from it by name, over all selectors.
std::map<std::string, std::set<std::string>> NamedClasses() {
  std::map<std::string, std::set<std::string>> named;
  for (const auto* type : NamedClass::All()) {
    auto& properties = named[type->Name()];
    properties.insert(type->PropertiesReadByName().begin(), type->PropertiesReadByName().end());
  }
  return named;
}

std::set<std::string> Words(std::string_view text) {
  std::set<std::string> words;
  std::istringstream stream{std::string(text)};
  for (std::string word; stream >> word;) words.insert(word);
  return words;
}

const Lumiva::Linkage::NotBuiltYet* NotBuiltYet(const std::string& name) {
  const auto& list = Lumiva::Linkage::kClassesNotBuiltYet;
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& row) { return row.className == name; });
  return found == list.end() ? nullptr : &*found;
}

TEST(SelectorNamesTest, EveryClassASelectorNamesIsRegisteredWithThePropertiesItReads) {
  const auto named = NamedClasses();
  ASSERT_FALSE(named.empty());
  for (const auto& [name, properties] : named) {
    if (NotBuiltYet(name)) continue;
    Type type = Type::FindByName(name);
    EXPECT_TRUE(type) << name << " is named by a selector but not registered";
    if (!type) continue;
    for (const auto& property : properties) {
      EXPECT_TRUE(type.GetProperty(property)) << name << " does not register " << property;
    }
  }
}

TEST(SelectorNamesTest, TheClassesNotBuiltYetAreNamedAndStillUnregistered) {
  const auto named = NamedClasses();
  for (const auto& row : Lumiva::Linkage::kClassesNotBuiltYet) {
    const std::string name(row.className);
    auto found = named.find(name);
    EXPECT_NE(found, named.end()) << name << " is listed as not built yet, but no selector names it";
    if (found != named.end()) {
      EXPECT_EQ(Words(row.propertiesReadByName), found->second) << "the properties read from " << name;
    }
    EXPECT_FALSE(Type::FindByName(name)) << name << " is registered now: take it off the list of classes not built yet";
  }
}

}  // namespace
