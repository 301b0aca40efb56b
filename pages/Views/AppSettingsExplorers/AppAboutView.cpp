/*
 * Connects the About panel's markup to its view model. Create loads the markup, and setting the
 * ViewModel property afterwards passes the model on as the data context, from which bindings in
 * the markup take their values.
 */
#include "pages/Views/AppSettingsExplorers/AppAboutView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views::AppSettingsExplorers {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(AppAboutView, std::shared_ptr<AppAboutView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<AppAboutView::ViewModel_t>(), [](DependencyObject& d, const auto& args) {
                                    // Runs when the property changes, so replacing the model also
                                    // replaces the data context. Setting null clears it through
                                    // the same path.
                                    static_cast<AppAboutView&>(d).DataContext(args.NewValue());
                                  }))

std::shared_ptr<AppAboutView> AppAboutView::Create() {
  auto view = std::make_shared<AppAboutView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/AppSettingsExplorers/AppAboutView.xaml");
  return view;
}

// Reads the property store; the view has no field of its own for the model, so the two can't
// disagree.
std::shared_ptr<AppAboutView::ViewModel_t> AppAboutView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void AppAboutView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

}  // namespace LumivaPro::Views::AppSettingsExplorers

// Registers the type with its base and factory and exposes ViewModel by name. Both accessors are
// given as &V::ViewModel; the overload is chosen by the parameter's type.
PLATFORM_TYPE(LumivaPro::Views::AppSettingsExplorers::AppAboutView) {
  using V = LumivaPro::Views::AppSettingsExplorers::AppAboutView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
