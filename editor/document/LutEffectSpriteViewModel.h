#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/document/IEffectTexture.h"
#include "editor/document/TransformSpriteBase.h"

namespace Inkora {
class EffectBrushInfo;
class LutBrush;
}  // namespace Inkora

namespace LumivaPro::Editor {

// A photo recoloured through the colour table of an effect file (a 64 × 4096 PNG table, read
// through the image-processing component), with an optional texture picture over it on a
// companion layer directly above the sprite's. The resource's Resources hold the photo first and
// the effect file last; one file serves as both.
//
// Each filter gets a record and a brush of its own; every brush clears the layer before it draws,
// so the last filter chosen is the one shown, and a replaced record is released once its brush has
// drawn or left the layer.
class LutEffectSpriteViewModel : public TransformSpriteBase {
 public:
  // The component's own limit on effect files; larger ones are refused before they are read.
  static constexpr std::uint64_t LargestEffectFile = 16ULL * 1024 * 1024;

  using TransformSpriteBase::TransformSpriteBase;

  static void RegisterKind();

  // Another filter for the same photo. The file is read and checked first: a file that fails
  // leaves the filter and the overlay as they were. Of two filters chosen in a row the later wins.
  Task ApplySettingsOnSprite(Resource resource) override;
  // The overlay follows the sprite's place, size and turn.
  void RenderSprite(Platform::UI::Point point) override;
  // Only a sprite without a size yet takes the picture's.
  void SetInitialSize(float pixelWidth, float pixelHeight) override;
  void DisposeAdditionalResources() override;
  Task CreateLayerItemModelAsync(Resource resource) override;
  // "Width", "Height", "Translation" (the centre, two numbers), "Opacity" and "BlendingMode",
  // each when present. A "Translation" without two numbers fails.
  Task ApplyInitialSettings(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  Task AdjustAndAddDxLayer() override;
  // Both change the handles only while IsTransformSprite.
  void Activate() override;
  void Deactivate() override;
  // The overlay when there is one: erasing takes the texture away, not the filter.
  std::shared_ptr<Inkora::Layer> GetEraseableLayer() override;
  // A copy of the filtered photo as last drawn; fails before the filter has drawn.
  Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> GetDrawableImage() override;
  bool PersonInvertMode() const override { return true; }
  // The photo's layer and the overlay alike.
  void SetOpacity(float value) override;

  // ---- the texture overlay ----
  const std::shared_ptr<IEffectTexture>& Texture() const { return texture_; }
  // Stores the entry and applies it; a failure is logged and keeps the overlay as it was.
  void Texture(std::shared_ptr<IEffectTexture> value);
  // An entry whose title is "None" in English (or none) takes the overlay away. Otherwise the
  // entry is checked before anything changes (a picture, a blend mode that exists), then the old
  // overlay goes and the picture is fetched through the shop's downloader under the loading
  // indicator; a fetch that fails leaves no overlay and is logged. The latest entry wins.
  Task SetEffectTexture(std::shared_ptr<IEffectTexture> entry);
  const std::shared_ptr<Inkora::Layer>& EffectTextureLayer() const { return effectTextureLayer_; }

  // Set by the LUT effect tool on the sprite it places over another.
  bool IsTransformSprite() const { return isTransformSprite_; }
  void IsTransformSprite(bool value) { isTransformSprite_ = value; }

  const std::shared_ptr<Inkora::EffectBrushInfo>& LutBrushInfo() const { return lutBrushInfo_; }

 private:
  struct EffectTable;
  // A replaced record and the brush that draws it.
  struct Retired {
    std::shared_ptr<Inkora::EffectBrushInfo> record;
    std::weak_ptr<Inkora::LutBrush> brush;
    std::uint64_t sequence;
  };

  // The effect file of the resource, read and decoded on the pool.
  static Platform::Threading::Task<EffectTable> LoadEffect(Resource resource);
  static Platform::Threading::Task<EffectTable> ReadEffectFile(std::shared_ptr<Lumiva::IO::VFile> file);
  // A new record over the table, drawn by a new brush.
  void UseEffect(EffectTable table);
  Platform::Threading::Task<> CreateEffect(Resource resource);
  void AddBrush();
  void RemoveTextureLayer();
  // Releases the replaced records whose brush came before `sequence`, or has left the layer.
  void ReleaseRetired(std::uint64_t sequence);
  static void Release(Inkora::EffectBrushInfo& record, bool sourceIsOwn);

  std::shared_ptr<Inkora::LutBrush> lutBrush_;
  std::weak_ptr<Inkora::LutBrush> currentBrush_;
  std::shared_ptr<Inkora::EffectBrushInfo> lutBrushInfo_;
  std::shared_ptr<Inkora::Layer> effectTextureLayer_;
  Image effectTextureImage_;
  Image sourceImage_, image_;
  std::shared_ptr<Lumiva::IO::VFile> file_;
  std::shared_ptr<IEffectTexture> texture_;
  bool isTransformSprite_ = false;
  std::vector<Retired> retired_;
  std::uint64_t brushSequence_ = 0, effectRequest_ = 0, textureRequest_ = 0;
};

}  // namespace LumivaPro::Editor
