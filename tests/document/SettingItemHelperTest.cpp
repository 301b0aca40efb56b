/*
 * Records the names a SettingItemHelper reports when its properties are set, then looks the same
 * properties up through the runtime type, as a binding would.
 */
#include "editor/document/SettingItemHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Type.h"

using LumivaPro::Editor::SettingItemHelper;

TEST(SettingItemHelperTest, EachPropertyNotifiesItsOwnNameOnlyOnAChange) {
  auto item = std::make_shared<SettingItemHelper>();
  std::vector<std::string> notices;
  item->PropertyChanged().add([&](auto&&, const auto& args) { notices.push_back(args.PropertyName()); });
  item->Icon("AlignLeftIcon");
  item->Icon("AlignLeftIcon");
  item->SettingTitleKey("TextAlignmentLeft");
  item->SettingTitleKey("TextAlignmentLeft");
  item->IsFromShop(true);
  item->IsFromShop(true);
  // Emptying an optional that holds a value counts as a change, so the key's name is reported
  // again: seven sets, of which three repeat the current value, give four notices.
  item->SettingTitleKey(std::nullopt);
  EXPECT_EQ(notices, (std::vector<std::string>{"Icon", "SettingTitleKey", "IsFromShop", "SettingTitleKey"}));
  EXPECT_EQ(item->Icon(), "AlignLeftIcon");
  EXPECT_FALSE(item->SettingTitleKey());
  EXPECT_TRUE(item->IsFromShop());
}

TEST(SettingItemHelperTest, BindingsReachItsPropertiesByName) {
  const auto type = Platform::Runtime::Type::FindByName("LumivaPro::Editor::SettingItemHelper");
  ASSERT_TRUE(type);
  auto item = std::make_shared<SettingItemHelper>("Liberation Sans", "ms-appdata:///local/Fonts/x.ttf#Liberation Sans", true);
  for (const char* name : {"Icon", "SettingTitleKey", "IsFromShop"}) EXPECT_NE(type.GetProperty(name), nullptr) << name;
  // The property value comes back as the optional it is stored as, so the unwrapping names
  // std::optional, not std::string.
  EXPECT_EQ(type.GetProperty("Icon")->GetValue(*item).As<std::optional<std::string>>(), "Liberation Sans");
}
