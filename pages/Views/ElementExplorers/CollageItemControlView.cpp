/*
 * Draws a collage layout into the tile's MainGrid, both when the tile is loaded and when its
 * layout property changes while loaded. Both paths end in DrawIcon, which reads the layout from
 * the property and keeps the drawing in icon_ so that the next call can take it out. Tiles have to
 * come from Create, since it sets mainGrid_, which DrawIcon uses without a check.
 */
#include "pages/Views/ElementExplorers/CollageItemControlView.h"

#include "editor/document/CollageFunctions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(CollageItemControlView, std::shared_ptr<LumivaPro::Editor::CollageDetail>, CollageDetail,
                                  PropertyMetadata(std::shared_ptr<LumivaPro::Editor::CollageDetail>(),
                                                   [](DependencyObject& d, const auto&) {
                                                     auto& tile = static_cast<CollageItemControlView&>(d);
                                                     // A layout set before loading is not drawn here;
                                                     // OnLoadedStateChanged draws it once the tile loads.
                                                     if (tile.IsLoaded()) tile.DrawIcon();
                                                   }))

std::shared_ptr<CollageItemControlView> CollageItemControlView::Create() {
  auto view = std::make_shared<CollageItemControlView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ElementExplorers/CollageItemControlView.xaml");
  view->mainGrid_ = XamlReader::GetPart<Grid>(*view, "MainGrid");
  return view;
}

std::shared_ptr<LumivaPro::Editor::CollageDetail> CollageItemControlView::CollageDetail() const {
  return GetValue<std::shared_ptr<LumivaPro::Editor::CollageDetail>>(CollageDetailProperty());
}
void CollageItemControlView::CollageDetail(std::shared_ptr<LumivaPro::Editor::CollageDetail> value) {
  SetValue(CollageDetailProperty(), std::move(value));
}

void CollageItemControlView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  if (loaded) DrawIcon();
}

void CollageItemControlView::DrawIcon() {
  // The drawing replaces the one before, so a reloaded or recycled tile shows one.
  if (icon_) {
    // IndexOf may find nothing, in which case only the reference to the old drawing is dropped.
    if (auto at = mainGrid_->Children().IndexOf(icon_)) mainGrid_->Children().RemoveAt(*at);
    icon_.reset();
  }
  auto detail = CollageDetail();
  // This return comes after the removal, so setting the layout to null empties the tile instead of
  // leaving the previous drawing.
  if (!detail) return;
  icon_ = LumivaPro::Editor::CollageFunctions::CreateIcon(*detail, IconSize);
  if (icon_) mainGrid_->Children().Append(icon_);
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::CollageItemControlView) {
  using V = LumivaPro::Views::ElementExplorers::CollageItemControlView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::CollageDetailProperty(), &V::CollageDetail, &V::CollageDetail);
}
