#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/io/VFile.h"
#include "network/records/EffectSettingsTexture.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/ObservableCollection.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Network {

// One effect of an effect category.
class EffectSettingsItem : public Lumiva::BindableBase {
 public:
  using Text = std::optional<std::string>;
  using TextureList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectSettingsTexture>>>;

  // "None" marks the entry without an effect.
  Text effect_name;
  std::vector<std::string> targets;
  // Hexadecimal digits without "#".
  Text effect_title_color;
  Text effect_type;
  Text new_badge;
  std::optional<bool> prefetch_effect;
  TextureList textures;
  Text json_url;
  Text title;
  Text icon;

  // "#" and effect_title_color; "#64000000" without one.
  std::string BackColor() const;
  // title; "None" when it is empty or absent.
  std::string Title() const;

  // Filled by the system, never read from JSON.
  const std::shared_ptr<Platform::Imaging::WriteableBitmap>& Thumbnail() const { return thumbnail_; }
  void Thumbnail(std::shared_ptr<Platform::Imaging::WriteableBitmap> value) {
    SetProperty(thumbnail_, std::move(value), "Thumbnail");
  }
  std::shared_ptr<Lumiva::IO::VFile> VFile;
  // The look-up table's pixels (64 × 4096, BGRA, opaque), filled by the LUT effect manager.
  std::vector<std::uint8_t> DecodedBuffer;

  static const Platform::Json::Members<EffectSettingsItem>& JsonMembers();

 private:
  std::shared_ptr<Platform::Imaging::WriteableBitmap> thumbnail_;
};

}  // namespace LumivaPro::Network
