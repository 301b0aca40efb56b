#pragma once

#include <memory>

#include "editor/workspace/categories/Detail.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/UserControl.h"

namespace Platform::UI {
class GridView;
}

namespace LumivaPro::Views {

// The packaged texture overlays of the filter effect, every category's entries in one list. The
// selected entry is Texture, which the templates bind to the filter sprite's texture.
class EffectTextureSettingControl : public Platform::UI::UserControl {
 public:
  static constexpr const char* Address = "ms-appx:///Views/EffectTextureSettingControl.xaml";
  static constexpr const char* CatalogueFile = "ms-appx:///Assets/jsons/Categories/EffectTexture.json";
  using Entry = std::shared_ptr<Lumiva::Editor::Categories::Detail>;

  static std::shared_ptr<EffectTextureSettingControl> Create();

  Entry Texture() const;
  void Texture(Entry value);
  static const Platform::UI::DependencyProperty& TextureProperty();

  const std::shared_ptr<Platform::UI::GridView>& TexturesListView() const { return texturesListView_; }
  // What the list shows: empty when the catalogue cannot be read.
  const Lumiva::Editor::Categories::Detail::List& Textures() const { return textures_; }
  // The latest load of the catalogue; completes however it ends.
  const Platform::Threading::Task<void>& Loading() const { return loading_; }
  // The list selects the current texture (none when it lists none).
  void ShowTextureSelected();

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  static Platform::Threading::Task<void> LoadTextures(std::shared_ptr<EffectTextureSettingControl> self);

  std::shared_ptr<Platform::UI::GridView> texturesListView_;
  Lumiva::Editor::Categories::Detail::List textures_;
  Platform::Threading::Task<void> loading_ = Platform::Threading::TaskFactory::CompletedTask();
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
