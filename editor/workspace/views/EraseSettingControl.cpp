/*
 * Previews a brush tip with an ellipse and a blur brush. Each of three float properties has a
 * change callback that copies the stored value onto one of these parts. The Apply methods read the
 * property themselves and do nothing until Create has found the parts.
 */
#include "editor/workspace/views/EraseSettingControl.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/BackdropBlurBrush.h"
#include "platform/ui/shapes/Ellipse.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

namespace {
// Each value is applied after it is stored.
template <void (EraseSettingControl::*Apply)()>
PropertyMetadata ErasePreviewMetadata() {
  // The method is a template argument, so the lambda needs no capture and each property still gets
  // its own callback.
  return PropertyMetadata(0.0f, [](DependencyObject& d, const auto&) { (static_cast<EraseSettingControl&>(d).*Apply)(); });
}
}  // namespace

PLATFORM_UI_PROPERTY(EraseSettingControl, float, SizeValue, ErasePreviewMetadata<&EraseSettingControl::ApplySize>())
PLATFORM_UI_PROPERTY(EraseSettingControl, float, OpacityValue,
                     ErasePreviewMetadata<&EraseSettingControl::ApplyOpacity>())
PLATFORM_UI_PROPERTY(EraseSettingControl, float, HardnessValue,
                     ErasePreviewMetadata<&EraseSettingControl::ApplyHardness>())

EraseSettingControl::EraseSettingControl() = default;

std::shared_ptr<EraseSettingControl> EraseSettingControl::Create() {
  auto control = std::make_shared<EraseSettingControl>();
  XamlReader::LoadComponent(*control, Address);
  // The lookup by name works on the loaded tree, so it has to follow LoadComponent.
  control->ellipse_ = XamlReader::GetPart<Platform::UI::Ellipse>(*control, "Ellipse");
  control->blurBrush_ = XamlReader::GetPart<BackdropBlurBrush>(*control, "BlurBrush");
  return control;
}

// Falls in a straight line: 25 gives (100 - 25) / 5 = 15, and 100 gives 0. Nothing is clamped, so
// callers keep to 0 to 100.
double EraseSettingControl::BlurAmountOf(float hardness) {
  if (hardness == 0.0f) return 20.0;
  return (100.0 - hardness) / 5.0;
}

void EraseSettingControl::ApplySize() {
  if (!ellipse_) return;
  // One value for both axes keeps the ellipse a circle.
  ellipse_->Width(SizeValue());
  ellipse_->Height(SizeValue());
}

void EraseSettingControl::ApplyOpacity() {
  // Percent to fraction: 50 becomes 0.5.
  if (ellipse_) ellipse_->Opacity(OpacityValue() / 100.0);
}

void EraseSettingControl::ApplyHardness() {
  if (blurBrush_) blurBrush_->Amount(BlurAmountOf(HardnessValue()));
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::EraseSettingControl) {
  using C = LumivaPro::Views::EraseSettingControl;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  // Getter and setter share a name; the parameter types choose the overload.
  Platform::UI::RegisterProperty(type, C::SizeValueProperty(), &C::SizeValue, &C::SizeValue);
  Platform::UI::RegisterProperty(type, C::OpacityValueProperty(), &C::OpacityValue, &C::OpacityValue);
  Platform::UI::RegisterProperty(type, C::HardnessValueProperty(), &C::HardnessValue, &C::HardnessValue);
}
