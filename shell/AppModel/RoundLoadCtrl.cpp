#include "shell/AppModel/RoundLoadCtrl.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Duration.h"
#include "platform/ui/Ellipse.h"
#include "platform/ui/PropertyAccessors.h"
#include "platform/ui/RowDefinition.h"
#include "platform/ui/SolidColorBrush.h"

namespace AppModel {

using namespace Platform::UI;

namespace {

constexpr int kDots = 8;
constexpr double kSpinnerSize = 48;
constexpr double kDotSize = 8;

}  // namespace

PLATFORM_UI_PROPERTY_REGISTRATION(RoundLoadCtrl, int, LoadingState, PropertyMetadata(0))

int RoundLoadCtrl::LoadingState() const { return GetValue<int>(LoadingStateProperty()); }

void RoundLoadCtrl::LoadingState(int value) {
  Grid::SetRow(*loadingGrid_, value);
  SetValue(LoadingStateProperty(), value);
}

RoundLoadCtrl::RoundLoadCtrl()
    : layout_(std::make_shared<Grid>()),
      loadingGrid_(std::make_shared<Grid>()),
      rotation_(std::make_shared<RotateTransform>()),
      dd_(std::make_shared<DoubleAnimation>()),
      storyboard_(std::make_shared<Storyboard>()) {
  for (int row = 0; row < 3; ++row) layout_->RowDefinitions().Append(std::make_shared<RowDefinition>());

  // A ring of dots fading round the circle, turned as a whole.
  auto spinner = std::make_shared<Canvas>();
  spinner->Width(kSpinnerSize);
  spinner->Height(kSpinnerSize);
  const double radius = (kSpinnerSize - kDotSize) / 2;
  for (int i = 0; i < kDots; ++i) {
    auto dot = std::make_shared<Ellipse>();
    dot->Width(kDotSize);
    dot->Height(kDotSize);
    dot->Fill(std::make_shared<SolidColorBrush>(Colors::White()));
    dot->Opacity(0.3 + 0.7 * i / (kDots - 1));
    const double angle = 2 * std::numbers::pi * i / kDots;
    Canvas::SetLeft(*dot, radius + radius * std::cos(angle));
    Canvas::SetTop(*dot, radius + radius * std::sin(angle));
    spinner->Children().Append(dot);
  }
  rotation_->CenterX(kSpinnerSize / 2);
  rotation_->CenterY(kSpinnerSize / 2);
  spinner->RenderTransform(rotation_);

  loadingGrid_->Name("LoadingGrid");
  loadingGrid_->Width(kSpinnerSize);
  loadingGrid_->Height(kSpinnerSize);
  loadingGrid_->Children().Append(spinner);
  layout_->Children().Append(loadingGrid_);
  Content(layout_);

  dd_->From(0.0);
  dd_->To(360.0);
  dd_->Duration(Duration(std::chrono::milliseconds(1000)));
  dd_->RepeatBehavior(RepeatBehavior::Forever());
  Storyboard::SetTarget(*dd_, rotation_);
  Storyboard::SetTargetProperty(*dd_, "Angle");
  storyboard_->Children().push_back(dd_);
  storyboard_->Begin();
}

}  // namespace AppModel
