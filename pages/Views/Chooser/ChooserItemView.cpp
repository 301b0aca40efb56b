/*
 * Hosts the chooser's current page through the Chooser dependency property and disposes that view
 * model when the control unloads. Create loads the markup, and a load needs no work beyond the
 * base class's.
 */
#include "pages/Views/Chooser/ChooserItemView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

// Registered without a changed callback: setting Chooser only stores the value, and the old
// chooser is not disposed by the swap.
PLATFORM_UI_PROPERTY_REGISTRATION(ChooserItemView, std::shared_ptr<ChooserItemView::ViewModel_t>, Chooser,
                                  PropertyMetadata(std::shared_ptr<ChooserItemView::ViewModel_t>()))

std::shared_ptr<ChooserItemView> ChooserItemView::Create() {
  auto view = std::make_shared<ChooserItemView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ChooserItemView.xaml");
  return view;
}

std::shared_ptr<ChooserItemView::ViewModel_t> ChooserItemView::Chooser() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ChooserProperty());
}
void ChooserItemView::Chooser(std::shared_ptr<ViewModel_t> value) { SetValue(ChooserProperty(), std::move(value)); }

void ChooserItemView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  if (loaded) return;
  // Chooser is read at unload time, so the one disposed is whichever is set then; with none set,
  // nothing happens.
  if (auto chooser = Chooser()) chooser->Dispose();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ChooserItemView) {
  using V = LumivaPro::Views::ChooserItemView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ChooserProperty(), &V::Chooser, &V::Chooser);
}
