// The settings index over a tree of items, and its bulk updates.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/workspace/settings/SelectorSetting.h"
#include "editor/workspace/settings/SettingNode.h"
#include "editor/workspace/settings/SettingsModel.h"
#include "editor/workspace/settings/SliderSetting.h"
#include "editor/workspace/settings/ToggleSetting.h"
#include "platform/runtime/Exceptions.h"

namespace {

using namespace LumivaPro::Editor;
using Platform::Runtime::ArgumentException;
using Platform::Runtime::ArgumentNullException;
using Platform::Runtime::FormatException;
using Platform::Runtime::KeyNotFoundException;
using Setting = std::shared_ptr<SettingBase>;

// Returns the concrete kind so that tests can read its own members without a cast. The name is
// optional so that a leaf can also be built with none.
template <class Kind>
std::shared_ptr<Kind> Leaf(std::optional<std::string> name) {
  auto leaf = std::make_shared<Kind>();
  leaf->SettingName(std::move(name));
  return leaf;
}

// Always attaches a child list, even an empty one. That is what makes "Empty" a node and not a
// leaf in the tests below.
Setting Node(std::string name, std::vector<Setting> children) {
  auto node = std::make_shared<SettingNode>();
  node->SettingName(std::move(name));
  node->Children(std::make_shared<SettingBase::ChildList::element_type>(std::move(children)));
  return node;
}

// The fixture is built anew for each test, so values and handlers set on the leaves do not carry
// over to the next one.
class SettingsModelTest : public ::testing::Test {
 protected:
  std::shared_ptr<SliderSetting> opacity_ = Leaf<SliderSetting>("Opacity");
  std::shared_ptr<SliderSetting> size_ = Leaf<SliderSetting>("Size");
  std::shared_ptr<ToggleSetting> bw_ = Leaf<ToggleSetting>("BW");
  std::shared_ptr<SelectorSetting> blend_ = Leaf<SelectorSetting>("BlendingMode");
  // Three levels: Opacity and BlendingMode at the top, Size one below, BW two below. It is
  // declared last because its initializer copies the leaf pointers above, and members are
  // initialized in declaration order.
  std::vector<Setting> roots_ = {opacity_, Node("Adjustment", {size_, Node("Deeper", {bw_})}),
                                 Node("Empty", {}), blend_};
};

TEST_F(SettingsModelTest, OnlyLeavesAreIndexedByTheirExactNames) {
  SettingsModel model(roots_);
  EXPECT_EQ(model["Opacity"], opacity_);
  EXPECT_EQ(model["Size"], size_);
  EXPECT_EQ(model["BW"], bw_);
  EXPECT_EQ(model["BlendingMode"], blend_);
  // Four leaves out of seven items; the three nodes add no entry.
  EXPECT_EQ(model.SettingsStorage().size(), 4u);
  // Two nodes, an empty node, a name in the wrong case and one with a trailing space: lookup
  // neither ignores case nor trims.
  for (const char* missing : {"Adjustment", "Deeper", "Empty", "opacity", "Opacity "}) {
    SCOPED_TRACE(missing);
    EXPECT_THROW(model[missing], KeyNotFoundException);
  }
  // The source keeps the roots as given, nodes included and in order; only the index is flattened.
  std::vector<Setting> source(model.SettingsSource()->begin(), model.SettingsSource()->end());
  EXPECT_EQ(source, roots_);
}

TEST_F(SettingsModelTest, ATreeWithADuplicateOrUnnamedLeafBuildsNoModel) {
  auto duplicate = roots_;
  // The second "Size" sits under another node than the first, so leaf names must be unique over
  // the whole tree and not just among siblings.
  duplicate.push_back(Node("Later", {Leaf<ToggleSetting>("Size")}));
  EXPECT_THROW(SettingsModel{duplicate}, ArgumentException);

  auto unnamed = roots_;
  // An absent name is reported as a null argument, unlike the repeated name above.
  unnamed.push_back(Leaf<SliderSetting>(std::nullopt));
  EXPECT_THROW(SettingsModel{unnamed}, ArgumentNullException);

  EXPECT_THROW(SettingsModel{nullptr}, ArgumentNullException);

  // Two nodes may share a name: nodes are not indexed.
  auto sameNodes = std::vector<Setting>{Node("Group", {Leaf<SliderSetting>("A")}), Node("Group", {})};
  EXPECT_NO_THROW(SettingsModel{sameNodes});
}

// Covers the accepted spellings as well: " -12 " gives -12 despite the spaces, and "tRuE" and
// "FALSE" are read regardless of case.
TEST_F(SettingsModelTest, BulkUpdatesSetTheListedPropertiesThroughTheKindsSetters) {
  SettingsModel model(roots_);
  int callBacks = 0;
  opacity_->SettingValueChangedHandler([&] { ++callBacks; });
  bw_->SettingValueChangedHandler([&] { ++callBacks; });
  blend_->SettingValueChangedHandler([&] { ++callBacks; });
  model.UpdateSettings({
      {SettingNameEnum::Opacity, SettingPropertyNameEnum::Value, " -12 ", true},
      {SettingNameEnum::BW, SettingPropertyNameEnum::IsChecked, "tRuE", false},
      {SettingNameEnum::BlendingMode, SettingPropertyNameEnum::CurrentItem, "Multiply", false},
      {SettingNameEnum::Opacity, SettingPropertyNameEnum::Title, "not a number", false},
      {SettingNameEnum::Size, SettingPropertyNameEnum::MaxValue, "7", false},
  });
  EXPECT_EQ(opacity_->Value(), -12.0f);
  EXPECT_TRUE(bw_->IsChecked());
  EXPECT_EQ(blend_->CurrentItem(), Platform::Runtime::Value(std::string("Multiply")));
  // The Title and MaxValue records are skipped without an error: "not a number" is never parsed
  // and the maximum stays 0.
  EXPECT_EQ(size_->MaxValue(), 0);
  // One call-back for each of the three applied records. It is checked before the next update,
  // which runs the BW handler again.
  EXPECT_EQ(callBacks, 3);

  model.UpdateSettings({{SettingNameEnum::BW, SettingPropertyNameEnum::IsChecked, "FALSE", false}});
  EXPECT_FALSE(bw_->IsChecked());
}

TEST_F(SettingsModelTest, AFailingRecordStopsTheListAndKeepsWhatCameBefore) {
  struct Failure {
    std::string name;
    SettingProperty record;
    // The exception type is a compile-time argument of the macro, so each row carries a function
    // that runs the update and checks for its type.
    std::function<void(const std::function<void()>&)> expectThrow;
  };
  auto throwsFormat = [](const std::function<void()>& f) { EXPECT_THROW(f(), FormatException); };
  auto throwsNotFound = [](const std::function<void()>& f) { EXPECT_THROW(f(), KeyNotFoundException); };
  // Used where a property does not fit the item's kind: some exception is required, but its type
  // is left open.
  auto throwsAny = [](const std::function<void()>& f) { EXPECT_ANY_THROW(f()); };
  // Numbers must be whole: "12.5" and "1,0" fail, and so does 99999999999, which exceeds the
  // 32-bit maximum of 2147483647. It gives the same format error as unreadable text.
  const std::vector<Failure> failures = {
      {"a fraction", {SettingNameEnum::Size, SettingPropertyNameEnum::Value, "12.5", false}, throwsFormat},
      {"a decimal comma", {SettingNameEnum::Size, SettingPropertyNameEnum::Value, "1,0", false}, throwsFormat},
      {"no text", {SettingNameEnum::Size, SettingPropertyNameEnum::Value, std::nullopt, false}, throwsFormat},
      {"too large", {SettingNameEnum::Size, SettingPropertyNameEnum::Value, "99999999999", false}, throwsFormat},
      {"yes", {SettingNameEnum::BW, SettingPropertyNameEnum::IsChecked, "yes", false}, throwsFormat},
      {"an item not indexed", {SettingNameEnum::Hue, SettingPropertyNameEnum::Value, "1", false}, throwsNotFound},
      {"a value for a toggle", {SettingNameEnum::BW, SettingPropertyNameEnum::Value, "1", false}, throwsAny},
      {"a check for a slider", {SettingNameEnum::Size, SettingPropertyNameEnum::IsChecked, "true", false},
       throwsAny},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    // The leaves are shared by all rows, so they are reset each time. Otherwise the 40 and 30 left
    // by the previous row would satisfy the checks even if nothing was applied.
    opacity_->Value(0.0f);
    size_->Value(0.0f);
    bw_->IsChecked(false);
    SettingsModel model(roots_);
    failure.expectThrow([&] {
      // Opacity becomes 40 and Size 30 ("+30" is accepted), the third record throws, and the BW
      // record is never reached. There is no rollback, so a caller that catches the error is left
      // with a partly applied list.
      model.UpdateSettings({
          {SettingNameEnum::Opacity, SettingPropertyNameEnum::Value, "40", false},
          {SettingNameEnum::Size, SettingPropertyNameEnum::Value, "+30", false},
          failure.record,
          {SettingNameEnum::BW, SettingPropertyNameEnum::IsChecked, "true", false},
      });
    });
    EXPECT_EQ(opacity_->Value(), 40.0f);
    EXPECT_EQ(size_->Value(), 30.0f);
    EXPECT_FALSE(bw_->IsChecked());
  }
}

TEST_F(SettingsModelTest, AnActionUpdateReachesTheNamedLeaf) {
  SettingsModel model(roots_);
  // This form looks the leaf up by name and hands it to the action as a base reference. Node names
  // fail here too, since it goes by the same leaf names.
  model.UpdateSettings("Opacity", [](SettingBase& setting) { setting.IsEnable(true); });
  EXPECT_TRUE(opacity_->IsEnable());
  EXPECT_THROW(model.UpdateSettings("Adjustment", [](SettingBase&) {}), KeyNotFoundException);
}

}  // namespace
