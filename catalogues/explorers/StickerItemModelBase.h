/*
 * Pairs an optional title, whose setter notifies listeners, with a plain sticker list that does
 * not.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "network/records/StickerItemModel.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/ObservableCollection.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// One section of the user's sticker collections: its title and its paged stickers.
class StickerItemModelBase : public Platform::Runtime::Object, public Platform::Runtime::INotifyPropertyChanged {
 public:
  using Stickers =
      std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<LumivaPro::Network::StickerItemModel>>>;

  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }

  const std::optional<std::string>& Name() const { return name_; }
  // Raises "Name".
  void Name(std::optional<std::string> value);
  // Null until assigned. Replacing the pointer raises no event here, so listeners of this object
  // do not learn of a new list.
  Stickers UserStickerItemModelsItems;

 private:
  // No value means the title is absent, which stays distinct from an empty title.
  std::optional<std::string> name_;
  PropertyChangedEvent propertyChanged_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
