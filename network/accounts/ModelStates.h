#pragma once

#include <cstdint>

#include "platform/ui/core/Visibility.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Network {

// The loading, empty and error states of a network list, as its placeholders show them.
class ModelStates : public Lumiva::BindableBase {
 public:
  using Visibility = Platform::UI::Visibility;

  std::int32_t ItemCount() const { return itemCount_; }
  void ItemCount(std::int32_t value);
  bool IsLoading() const { return isLoading_; }
  void IsLoading(bool value);
  bool PagingEnded() const { return pagingEnded_; }
  void PagingEnded(bool value) { SetProperty(pagingEnded_, value, "PagingEnded"); }
  Visibility NetworkErrorVisibility() const { return networkErrorVisibility_; }
  void NetworkErrorVisibility(Visibility value);
  Visibility RefreshVisibility() const { return refreshVisibility_; }
  void RefreshVisibility(Visibility value) { SetProperty(refreshVisibility_, value, "RefreshVisibility"); }
  Visibility contentNoDataVisibilitydef() const { return contentNoDataVisibilitydef_; }
  // Notifies itself and ContentNoDataVisibility, changed or not.
  void contentNoDataVisibilitydef(Visibility value);

  // Visible while loading; setting it sets IsLoading.
  Visibility LoadingVisibility() const { return isLoading_ ? Visibility::Visible : Visibility::Collapsed; }
  void LoadingVisibility(Visibility value) { IsLoading(value == Visibility::Visible); }
  // The no-data placeholder: only for an empty list on a connected device without an error.
  Visibility ContentNoDataVisibility() const;
  // The error placeholder: only for an empty list on a device without internet access.
  Visibility ContentErrorVisibility() const;
  // The error row under a list that has items.
  Visibility PagingErrorVisibility() const;

 private:
  std::int32_t itemCount_ = 0;
  bool isLoading_ = false;
  bool pagingEnded_ = false;
  Visibility networkErrorVisibility_ = Visibility::Collapsed;
  Visibility refreshVisibility_ = Visibility::Collapsed;
  Visibility contentNoDataVisibilitydef_ = Visibility::Collapsed;
};

}  // namespace LumivaPro::Network
