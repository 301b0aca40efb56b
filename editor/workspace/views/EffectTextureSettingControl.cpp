/*
 * Fills a list view from a JSON catalogue and keeps its selection in step with the Texture
 * property. A pick in the list sets the property, and a change of the property selects the
 * matching entry. Becoming loaded starts an asynchronous read that flattens all categories into
 * one list and hands it to the view.
 */
#include "editor/workspace/views/EffectTextureSettingControl.h"

#include <utility>

#include "editor/workspace/categories/Category.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/JsonResourcesReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Lumiva::Editor::Categories::Category;
using Lumiva::Editor::Categories::Detail;
using Task = Platform::Threading::Task<void>;

PLATFORM_UI_PROPERTY(EffectTextureSettingControl, EffectTextureSettingControl::Entry, Texture,
                     PropertyMetadata(EffectTextureSettingControl::Entry(),
                                      [](DependencyObject& d, const auto&) {
                                        static_cast<EffectTextureSettingControl&>(d).ShowTextureSelected();
                                      }))

std::shared_ptr<EffectTextureSettingControl> EffectTextureSettingControl::Create() {
  auto control = std::make_shared<EffectTextureSettingControl>();
  XamlReader::LoadComponent(*control, Address);
  control->texturesListView_ = XamlReader::GetPart<GridView>(*control, "TexturesListView");
  if (control->texturesListView_) {
    // The list view belongs to the control and stores this handler, so a shared pointer here would
    // form a cycle.
    std::weak_ptr<EffectTextureSettingControl> weak = control;
    control->texturesListView_->SelectionChanged.add([weak](const auto&, const auto&) {
      auto self = weak.lock();
      if (!self) return;
      const auto picked = self->texturesListView_->SelectedItem();
      // A selection that boxes no Entry leaves Texture as it was.
      if (picked.Is<Entry>()) self->Texture(picked.As<Entry>());
    });
  }
  return control;
}

void EffectTextureSettingControl::ShowTextureSelected() {
  if (!texturesListView_) return;
  const auto texture = Texture();
  // The comparison ends the round trip: a pick sets Texture, whose callback comes back here and
  // finds the item already selected.
  if (texturesListView_->SelectedItem() != Platform::Runtime::Value(texture))
    texturesListView_->SelectedItem(Platform::Runtime::Value(texture));
}

void EffectTextureSettingControl::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // A repeated notice of the same state is dropped, so one load starts per change to loaded.
  if (loaded == attached_) return;
  attached_ = loaded;
  if (loaded) loading_ = LoadTextures(std::static_pointer_cast<EffectTextureSettingControl>(shared_from_this()));
}

// Static, with the control passed by value: the coroutine keeps its own shared pointer, so the
// control outlives the wait even if it is unloaded meanwhile.
Task EffectTextureSettingControl::LoadTextures(std::shared_ptr<EffectTextureSettingControl> self) {
  using Categories = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Category>>>;
  // The reader logs a missing or broken file and gives none: the list is then empty.
  auto reading = LumivaPro::Common::JsonResourcesReader::ReadFromFileAsync<Categories>(CatalogueFile);
  auto categories = co_await reading;
  auto textures = std::make_shared<Detail::List::element_type>();
  if (categories) {
    for (const auto& category : categories->Items()) {
      if (!category || !category->details) continue;
      for (const auto& detail : category->details->Items()) textures->Add(detail);
    }
  }
  self->textures_ = textures;
  if (self->texturesListView_) self->texturesListView_->ItemsSource(std::move(textures));
  // A Texture set before the items arrived had no entry to select, so the selection is made again.
  self->ShowTextureSelected();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::EffectTextureSettingControl) {
  using C = LumivaPro::Views::EffectTextureSettingControl;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  Platform::UI::RegisterProperty(type, C::TextureProperty(), &C::Texture, &C::Texture);
}
