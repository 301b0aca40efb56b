/*
 * Checks that a SettingsGroup keeps the key it is given and turns it into text at each read,
 * whether the key came from code or JSON.
 */
#include "editor/document/SettingsGroup.h"

#include <gtest/gtest.h>

#include "strings/AppResources.h"

using LumivaPro::Editor::SettingsGroup;
using LocalizeRes::Resources::AppResources;

namespace {

class SettingsGroupTest : public ::testing::Test {
 protected:
  // The culture is static and outlives the group, so without this reset "de-DE" would leak into
  // later tests.
  void TearDown() override { AppResources::Culture(std::string()); }
};

}  // namespace

TEST_F(SettingsGroupTest, TheDisplayNameIsTheKeysTextInTheCurrentCulture) {
  SettingsGroup group;
  group.DisplayName("win_blend");
  EXPECT_EQ(group.DisplayNameKey(), "win_blend");
  AppResources::Culture(std::string());
  EXPECT_EQ(group.DisplayName(), "Blend");
  // The group isn't touched between the two reads: the same key gives "Blend", then "Mischen", so
  // the text can't be stored at assignment.
  AppResources::Culture(std::string("de-DE"));
  EXPECT_EQ(group.DisplayName(), "Mischen");
  EXPECT_EQ(group.DisplayNameKey(), "win_blend");
}

TEST_F(SettingsGroupTest, ReadsFromJsonByMemberName) {
  SettingsGroup group;
  ASSERT_TRUE(Platform::Json::Populate(
      R"({"DisplayName": "win_blend", "GroupKey": "WINDOWSPRITE_REPLACE_IMAGE", "Tag": "Frame"})", group));
  EXPECT_EQ(group.DisplayNameKey(), "win_blend");
  EXPECT_EQ(group.DisplayName(), "Blend");
  EXPECT_EQ(group.GroupKey, "WINDOWSPRITE_REPLACE_IMAGE");
  EXPECT_EQ(group.Tag, "Frame");
}
