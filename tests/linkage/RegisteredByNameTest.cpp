// Types that nothing refers to but their registered name are still linked and found: the markup
// loader knows its element types only by name.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"

namespace {

using Platform::Runtime::Type;

TEST(RegisteredByNameTest, AClassRegisteredInAStaticLibraryAndNamedNowhereElseIsFound) {
  Type type = Type::FindByName("Lumiva::Linkage::NamedOnly");
  ASSERT_TRUE(type);
  ASSERT_TRUE(type.CanCreateInstance());
  auto instance = type.CreateInstance();
  const auto* answer = type.GetMethods("Answer").at(0);
  EXPECT_EQ(answer->Invoke(*instance).As<int>(), 42);
}

TEST(RegisteredByNameTest, ElementTypesOfThePlatformAreFoundByNameAlone) {
  for (const char* name : {"Platform::UI::StackPanel", "Platform::UI::Border", "Platform::UI::Grid",
                           "Platform::UI::Orientation"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Type::FindByName(name));
  }
}

}  // namespace
