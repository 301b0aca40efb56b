// The setting items: which setters notify, which call back, and the kinds' own members.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/document/ResourceContext.h"
#include "editor/workspace/settings/ColorPickerSetting.h"
#include "editor/workspace/settings/CoordinateSetting.h"
#include "editor/workspace/settings/EraseSetting.h"
#include "editor/workspace/settings/HiddenSetting.h"
#include "editor/workspace/settings/ImageSelectorSetting.h"
#include "editor/workspace/settings/PairSetting.h"
#include "editor/workspace/settings/SelectorSetting.h"
#include "editor/workspace/settings/SettingConstants.h"
#include "editor/workspace/settings/SettingNode.h"
#include "editor/workspace/settings/SimpleSetting.h"
#include "editor/workspace/settings/SliderSetting.h"
#include "editor/workspace/settings/ToggleSetting.h"
#include "strings/AppResources.h"

namespace {

using namespace LumivaPro::Editor;
using ResourceContext = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

// What one setting reported: its notices in order and how often it called back.
struct SettingReport {
  // Names are kept in arrival order, so comparing the whole list also catches a repeated or extra
  // notice.
  std::vector<std::string> notices;
  int callBacks = 0;
};

// Subscribes to the setting's property notices and installs its value handler, both writing to one
// report. Each lambda holds its own shared pointer to the report, so it stays valid however long
// the setting keeps them. Changes made before this call are not recorded, so a test prepares its
// starting state first.
std::shared_ptr<SettingReport> Watch(SettingBase& setting) {
  auto report = std::make_shared<SettingReport>();
  setting.PropertyChanged().add([report](const auto&, const auto& args) {
    report->notices.push_back(args.PropertyName());
  });
  setting.SettingValueChangedHandler([report] { ++report->callBacks; });
  return report;
}

// One property of one kind, set to a value and then to the same value again.
struct SetterCase {
  std::string name;
  // A factory rather than an instance: each case starts from a freshly built item with default
  // values.
  std::function<std::shared_ptr<SettingBase>()> make;
  // Called twice with the same value, so it must not change what it passes between calls.
  std::function<void(SettingBase&)> set;
  // The one name expected in the notices after both calls.
  std::string property;
  // True expects two call-backs from the two sets, false expects none.
  bool callsBack;
};

// Wraps a setter for a concrete kind so that all kinds fit one table. Kind has to be spelled out
// by the caller because it cannot be deduced from a lambda, and it also fixes what `auto&` means
// in the table's lambdas. The reference cast throws if make and set ever disagree on the kind.
template <class Kind>
SetterCase Setter(std::string name, std::function<void(Kind&)> set, std::string property, bool callsBack) {
  return {std::move(name), [] { return std::make_shared<Kind>(); },
          [set](SettingBase& setting) { set(dynamic_cast<Kind&>(setting)); }, std::move(property), callsBack};
}

// Each value in the table has to differ from the kind's default, or the first set would raise no
// notice. A new settable property needs a row here with its notice name and whether it calls back.
TEST(SettingItemsTest, ValueSettersCallBackOnEverySetAndNotifyOnlyOnAChange) {
  // The brush and the image are created once and captured, so both sets of a case pass the same
  // pointer and the second one counts as no change.
  auto red = std::make_shared<Platform::UI::SolidColorBrush>();
  auto image = std::make_shared<ResourceContext>();
  const std::vector<SetterCase> cases = {
      Setter<SliderSetting>("slider value", [](auto& s) { s.Value(12.0f); }, "Value", true),
      Setter<SliderSetting>("slider minimum", [](auto& s) { s.MinValue(-5); }, "MinValue", false),
      Setter<SliderSetting>("slider maximum", [](auto& s) { s.MaxValue(100); }, "MaxValue", false),
      Setter<ToggleSetting>("toggle", [](auto& s) { s.IsChecked(true); }, "IsChecked", true),
      Setter<ToggleSetting>("toggle group", [](auto& s) { s.GroupName("g"); }, "GroupName", false),
      Setter<SelectorSetting>("selector item", [](auto& s) { s.CurrentItem(std::string("Multiply")); },
                              "CurrentItem", true),
      Setter<SelectorSetting>("selector info", [](auto& s) { s.AdditionalInfo("i"); }, "AdditionalInfo", false),
      Setter<PairSetting>("pair first", [](auto& s) { s.Value_1("a"); }, "Value_1", true),
      Setter<PairSetting>("pair second", [](auto& s) { s.Value_2("b"); }, "Value_2", true),
      Setter<ColorPickerSetting>("colour flag", [](auto& s) { s.IsColor(true); }, "IsColor", false),
      Setter<ColorPickerSetting>("first stop", [red](auto& s) { s.FirstGradientStop(red); }, "FirstGradientStop",
                                 true),
      Setter<ColorPickerSetting>("second stop", [red](auto& s) { s.SecondGradientStop(red); },
                                 "SecondGradientStop", true),
      Setter<CoordinateSetting>("x", [](auto& s) { s.CoordinateX(3.5); }, "CoordinateX", true),
      Setter<CoordinateSetting>("y", [](auto& s) { s.CoordinateY(-3.5); }, "CoordinateY", true),
      Setter<CoordinateSetting>("x icon", [](auto& s) { s.ButtonXIcon("left"); }, "ButtonXIcon", true),
      Setter<CoordinateSetting>("y icon", [](auto& s) { s.ButtonYIcon("up"); }, "ButtonYIcon", true),
      Setter<EraseSetting>("erase size", [](auto& s) { s.SizeValue(20.0f); }, "SizeValue", true),
      Setter<EraseSetting>("erase opacity", [](auto& s) { s.OpacityValue(50.0f); }, "OpacityValue", true),
      Setter<EraseSetting>("erase hardness", [](auto& s) { s.HardnessValue(10.0f); }, "HardnessValue", true),
      Setter<ImageSelectorSetting>("image", [image](auto& s) { s.SelectedImage(image); }, "SelectedImage", true),
      Setter<SimpleSetting>("simple", [](auto& s) { s.SimpleValue("t"); }, "SimpleValue", false),
      Setter<HiddenSetting>("hidden", [](auto& s) { s.SimpleValue("t"); }, "SimpleValue", false),
      Setter<SettingNode>("node name", [](auto& s) { s.SettingName("n"); }, "SettingName", false),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto setting = c.make();
    auto report = Watch(*setting);
    c.set(*setting);
    // The repeat separates the two rules. For "slider value" 12 is set twice: one "Value" notice
    // but two call-backs. For "slider minimum" -5 is set twice: one "MinValue" notice and no
    // call-back.
    c.set(*setting);
    EXPECT_EQ(report->notices, std::vector<std::string>{c.property});
    EXPECT_EQ(report->callBacks, c.callsBack ? 2 : 0);
  }
}

// No handler is installed here, so the setter has to cope with its absence and still keep the
// value.
TEST(SettingItemsTest, AValueSetterWithoutAHandlerOnlyStores) {
  SliderSetting slider;
  slider.Value(7.0f);
  EXPECT_EQ(slider.Value(), 7.0f);
}

TEST(SettingItemsTest, AnImageSelectorIgnoresNoImage) {
  ImageSelectorSetting setting;
  auto image = std::make_shared<ResourceContext>();
  setting.SelectedImage(image);
  // Watching starts after the first image is set, so the report is empty unless the null set adds
  // to it.
  auto report = Watch(setting);
  setting.SelectedImage(nullptr);
  // The null is dropped entirely: the earlier image stays, with neither a notice nor the call-back
  // that an ordinary repeated set would give.
  EXPECT_EQ(setting.SelectedImage(), image);
  EXPECT_TRUE(report->notices.empty());
  EXPECT_EQ(report->callBacks, 0);
}

// The action sets the check instead of flipping it. A flip would end unchecked after two actions
// and leave two notices; here the second action changes nothing, yet still calls back.
TEST(SettingItemsTest, AToggleActionTurnsItOnAndCallsBackEachTime) {
  ToggleSetting toggle;
  auto report = Watch(toggle);
  toggle.Action();
  toggle.Action();
  EXPECT_TRUE(toggle.IsChecked());
  EXPECT_EQ(report->notices, std::vector<std::string>{"IsChecked"});
  EXPECT_EQ(report->callBacks, 2);
}

TEST(SettingItemsTest, ASimpleUpdateTakesTheTextWithoutCallingBack) {
  HiddenSetting setting;
  auto report = Watch(setting);
  // The item was never given a name, yet it takes the record's text: matching a record to an item
  // by name is not done at this level.
  setting.Update(SettingProperty(SettingNameEnum::Line, SettingPropertyNameEnum::Content, "shown", false));
  EXPECT_EQ(setting.SimpleValue(), "shown");
  EXPECT_EQ(report->notices, std::vector<std::string>{"SimpleValue"});
  EXPECT_EQ(report->callBacks, 0);
}

// The type is read through a base pointer, so each kind has to override it to be told apart. The
// image selector and the node both report SettingBase, so code that switches on the type cannot
// distinguish them from a plain base item.
TEST(SettingItemsTest, EachKindReportsItsType) {
  const std::vector<std::pair<std::shared_ptr<SettingBase>, SettingTypeEnum>> kinds = {
      {std::make_shared<SettingBase>(), SettingTypeEnum::SettingBase},
      {std::make_shared<SliderSetting>(), SettingTypeEnum::Range},
      {std::make_shared<ToggleSetting>(), SettingTypeEnum::Toggle},
      {std::make_shared<SelectorSetting>(), SettingTypeEnum::Selector},
      {std::make_shared<PairSetting>(), SettingTypeEnum::PairSetting},
      {std::make_shared<ColorPickerSetting>(), SettingTypeEnum::ColorPicker},
      {std::make_shared<CoordinateSetting>(), SettingTypeEnum::Coordinate},
      {std::make_shared<EraseSetting>(), SettingTypeEnum::Erase},
      {std::make_shared<ImageSelectorSetting>(), SettingTypeEnum::SettingBase},
      {std::make_shared<SimpleSetting>(), SettingTypeEnum::Simple},
      {std::make_shared<HiddenSetting>(), SettingTypeEnum::Hidden},
      {std::make_shared<SettingNode>(), SettingTypeEnum::SettingBase},
  };
  for (const auto& [setting, type] : kinds) {
    EXPECT_EQ(setting->SettingType(), type) << ToString(type);
    // Defaults shared by all kinds: visible, not enabled, and no child list at all, which differs
    // from an empty list.
    EXPECT_TRUE(setting->IsVisible());
    EXPECT_FALSE(setting->IsEnable());
    EXPECT_FALSE(setting->Children());
  }
}

// The culture is static state shared by the whole test program. Restoring it in TearDown also
// covers a test that stops early, so later tests do not read their texts in German.
class SettingTitleTest : public ::testing::Test {
 protected:
  void TearDown() override { LocalizeRes::Resources::AppResources::Culture(std::string()); }
};

TEST_F(SettingTitleTest, TheTitleIsReadFromTheTableAtEachRead) {
  using LocalizeRes::Resources::AppResources;
  SliderSetting setting;
  // The key is set once and the culture changed afterwards, so a title cached when the key was set
  // would fail the second check.
  setting.SettingTitleKey("gen_cancel");
  AppResources::Culture("en-US");
  EXPECT_EQ(setting.SettingTitle(), "Cancel");
  AppResources::Culture("de");
  // Compared with the table's own entry, not a literal, so a reworded translation does not break
  // the test.
  EXPECT_EQ(setting.SettingTitle(), std::string(AppResources::gen_cancel()));
  setting.SettingTitleKey("no such key");
  // A key missing from the table comes back as the title itself.
  EXPECT_EQ(setting.SettingTitle(), "no such key");
}

TEST(SettingConstantsTest, EachKeyIsItsOwnNameButTheEraser) {
  // The one key whose text differs from its constant's name, so it cannot be derived from the
  // name.
  EXPECT_EQ(SettingConstants::Erase, "EraseSettingControl");
  EXPECT_EQ(SettingConstants::LutOpacity, "LutOpacity");
  EXPECT_EQ(SettingConstants::BW, "BW");
  EXPECT_EQ(SettingConstants::ExposureImageChooser, "ExposureImageChooser");
  // The first and last entries pin the ends of the list, so reordering there fails as well.
  EXPECT_EQ(SettingConstants::All.front(), "Opacity");
  EXPECT_EQ(SettingConstants::All.back(), "EraseSettingControl");
  std::set<std::string_view> distinct(SettingConstants::All.begin(), SettingConstants::All.end());
  // The set drops repeats, so 91 here and 91 in the list together prove that no key occurs twice.
  // Adding a key means raising both numbers.
  EXPECT_EQ(distinct.size(), 91u);
  EXPECT_EQ(SettingConstants::All.size(), 91u);
}

}  // namespace
