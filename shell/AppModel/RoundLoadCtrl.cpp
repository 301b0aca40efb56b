/*
 * Builds the loading indicator from its markup, starts its spinner and registers the type with
 * Create as its factory. The spinner's place is an int property whose setter also moves the grid
 * that the markup supplied.
 */
#include "shell/AppModel/RoundLoadCtrl.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace AppModel {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(RoundLoadCtrl, int, LoadingState, PropertyMetadata(0))

int RoundLoadCtrl::LoadingState() const { return GetValue<int>(LoadingStateProperty()); }

void RoundLoadCtrl::LoadingState(int value) {
  // The value is used directly as the grid row, so 2 (Bottom) means row 2. The grid is null until
  // Create has filled it, so this setter must not run earlier.
  Grid::SetRow(*loadingGrid_, value);
  SetValue(LoadingStateProperty(), value);
}

std::shared_ptr<RoundLoadCtrl> RoundLoadCtrl::Create() {
  auto control = std::make_shared<RoundLoadCtrl>();
  XamlReader::LoadComponent(*control, "ms-appx:///AppModel/Common/Controls/RoundLoadCtrl.xaml");
  control->storyboard_ = XamlReader::GetPart<Storyboard>(*control, "ButtomSpinnerStoryboard");
  control->dd_ = XamlReader::GetPart<DoubleAnimation>(*control, "dd");
  // The part names must match the markup, and the parts exist only once LoadComponent has run.
  control->loadingGrid_ = XamlReader::GetPart<Grid>(*control, "LoadingGrid");
  control->rotation_ = XamlReader::GetPart<RotateTransform>(*control, "ButtomScaleStateContentImg");
  control->storyboard_->Begin();
  return control;
}

}  // namespace AppModel

PLATFORM_TYPE(AppModel::RoundLoadCtrl) {
  using C = AppModel::RoundLoadCtrl;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  Platform::UI::RegisterProperty(type, C::LoadingStateProperty(), &C::LoadingState, &C::LoadingState);
}
