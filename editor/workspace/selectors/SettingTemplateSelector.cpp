/*
 * Maps one setting object to one of fifteen templates. SelectTemplateCore takes the object out of
 * the item, OutcomeOf tests its registered class and, for three of the classes, its name, and the
 * resulting Outcome serves directly as the slot number. Settings are reached through reflection
 * alone, so an unregistered class just fails its test and an unreadable name counts as no name.
 * The enum, the name table and the header's slot count have to change together.
 */
#include "editor/workspace/selectors/SettingTemplateSelector.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "editor/workspace/selectors/NamedClass.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace LumivaPro::DataTemplateSelectors {

namespace {

using Platform::Runtime::Object;

// The setting classes come with the settings panel; their names and children are read through
// their registered properties.
const NamedClass eraseSetting("LumivaPro::Editor::EraseSetting");
const NamedClass imageSelectorSetting("LumivaPro::Editor::ImageSelectorSetting");
const NamedClass sliderSetting("LumivaPro::Editor::SliderSetting");
// Read answers an empty value for a property not listed here, so each class whose name is tested
// has to list SettingName.
const NamedClass toggleSetting("LumivaPro::Editor::ToggleSetting", {"SettingName"});
const NamedClass selectorSetting("LumivaPro::Editor::SelectorSetting", {"SettingName"});
const NamedClass colorPickerSetting("LumivaPro::Editor::ColorPickerSetting");
const NamedClass hiddenSetting("LumivaPro::Editor::HiddenSetting");
const NamedClass coordinateSetting("LumivaPro::Editor::CoordinateSetting", {"SettingName"});
const NamedClass settingBase("LumivaPro::Editor::SettingBase", {"Children"});

// The values are slot numbers and also index kSettingNames, so both lists keep one order:
// FontSettingTemplate is 7, and entry 7 of the table names it.
enum Outcome : std::size_t {
  EraseSettingTemplate,
  ImageChooserSetting,
  RangeSettingTemplate,
  ToggleSettingTemplate,
  AdvancedToggleSettingTemplate,
  SelectorSettingTemplate,
  TextureSettingTemplate,
  FontSettingTemplate,
  PatternSettingTemplate,
  AdvancedSelectorSettingTemplate,
  ColorPickerSettingTemplate,
  HiddenSettingTemplate,
  UpDownCoordinateSettingTemplate,
  LeftRightCoordinateSettingTemplate,
  SubSettingsTemplate,
};

constexpr std::string_view kSettingNames[] = {
    "EraseSettingTemplate",
    "ImageChooserSetting",
    "RangeSettingTemplate",
    "ToggleSettingTemplate",
    "AdvancedToggleSettingTemplate",
    "SelectorSettingTemplate",
    "TextureSettingTemplate",
    "FontSettingTemplate",
    "PatternSettingTemplate",
    "AdvancedSelectorSettingTemplate",
    "ColorPickerSettingTemplate",
    "HiddenSettingTemplate",
    "UpDownCoordinateSettingTemplate",
    "LeftRightCoordinateSettingTemplate",
    "SubSettingsTemplate",
};
// This compares counts, not order: two swapped names would still compile and would register each
// slot under the other's name.
static_assert(std::size(kSettingNames) == SettingTemplateSelector::SlotCount);

// True when the setting's name is one of `names`; a setting without a readable name has none.
bool NameIsOneOf(const NamedClass& kind, const Object& setting, std::initializer_list<std::string_view> names) {
  // The value stays in a local because `name` points into it. The comparison is exact, letter case
  // included.
  auto value = kind.Read(setting, "SettingName");
  const auto* name = value.TryGet<std::string>();
  return name && std::find(names.begin(), names.end(), *name) != names.end();
}

// The first match wins and Matches also accepts derived classes, so settingBase stays last: placed
// earlier, it would claim the settings that derive from it and have children.
std::optional<Outcome> OutcomeOf(const Object& setting) {
  if (eraseSetting.Matches(setting)) return EraseSettingTemplate;
  if (imageSelectorSetting.Matches(setting)) return ImageChooserSetting;
  if (sliderSetting.Matches(setting)) return RangeSettingTemplate;
  if (toggleSetting.Matches(setting))
    return NameIsOneOf(toggleSetting, setting, {"BW", "AutoOrient"}) ? ToggleSettingTemplate
                                                                     : AdvancedToggleSettingTemplate;
  // A selector is settled inside this block: the name "BlendingMode" gives slot 5, "Font" gives
  // slot 7, and an unlisted or unreadable name gives slot 9.
  if (selectorSetting.Matches(setting)) {
    if (NameIsOneOf(selectorSetting, setting,
                    {"BlendingMode", "MagicBlendingMode", "LutBlendingMode", "SketchBlendingMode"}))
      return SelectorSettingTemplate;
    if (NameIsOneOf(selectorSetting, setting, {"EffectTexture"})) return TextureSettingTemplate;
    if (NameIsOneOf(selectorSetting, setting, {"Font"})) return FontSettingTemplate;
    if (NameIsOneOf(selectorSetting, setting, {"Background"})) return PatternSettingTemplate;
    return AdvancedSelectorSettingTemplate;
  }
  if (colorPickerSetting.Matches(setting)) return ColorPickerSettingTemplate;
  if (hiddenSetting.Matches(setting)) return HiddenSettingTemplate;
  if (coordinateSetting.Matches(setting))
    return NameIsOneOf(coordinateSetting, setting, {"VerticalArrow"}) ? UpDownCoordinateSettingTemplate
                                                                      : LeftRightCoordinateSettingTemplate;
  // A present list of children counts, even an empty one.
  if (settingBase.Matches(setting) && !settingBase.Read(setting, "Children").IsEmpty()) return SubSettingsTemplate;
  // Also reached by a base setting whose Children is null or cannot be read.
  return std::nullopt;
}

}  // namespace

std::shared_ptr<Platform::UI::DataTemplate> SettingTemplateSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>&) {
  const auto* setting = ObjectOf(item);
  if (!setting) return nullptr;
  auto outcome = OutcomeOf(*setting);
  return outcome ? Slot(*outcome) : nullptr;
}

}  // namespace LumivaPro::DataTemplateSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::SettingTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors;
  RegisterSelector(type, kSettingNames);
}
