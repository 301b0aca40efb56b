/*
 * Works out which placeholder a list shows from its item count, its network error value and the
 * device's connectivity. Connectivity is asked for anew at each read, so a change in it raises no
 * notification here.
 */
#include "network/accounts/ModelStates.h"

#include "platform/net/NetworkInformation.h"

namespace LumivaPro::Network {

namespace {
bool Online() { return Platform::Net::NetworkInformation::IsInternetAvailable(); }
}  // namespace

void ModelStates::ItemCount(std::int32_t value) {
  if (!SetProperty(itemCount_, value, "ItemCount")) return;
  // The computed properties have no setter of their own, so bindings learn of a new count only
  // through these names.
  NotifyPropertyChanged("ContentNoDataVisibility");
  NotifyPropertyChanged("ContentErrorVisibility");
  NotifyPropertyChanged("PagingErrorVisibility");
}

void ModelStates::IsLoading(bool value) {
  if (!SetProperty(isLoading_, value, "IsLoading")) return;
  NotifyPropertyChanged("LoadingVisibility");
}

void ModelStates::NetworkErrorVisibility(Visibility value) {
  if (!SetProperty(networkErrorVisibility_, value, "NetworkErrorVisibility")) return;
  NotifyPropertyChanged("ContentErrorVisibility");
  NotifyPropertyChanged("PagingErrorVisibility");
}

void ModelStates::contentNoDataVisibilitydef(Visibility value) {
  contentNoDataVisibilitydef_ = value;
  NotifyPropertyChanged("contentNoDataVisibilitydef");
  NotifyPropertyChanged("ContentNoDataVisibility");
}

ModelStates::Visibility ModelStates::ContentNoDataVisibility() const {
  // Even when all three conditions hold, the value set by the owner decides; it starts as
  // Collapsed.
  if (itemCount_ == 0 && Online() && networkErrorVisibility_ == Visibility::Collapsed) return contentNoDataVisibilitydef_;
  return Visibility::Collapsed;
}

ModelStates::Visibility ModelStates::ContentErrorVisibility() const {
  if (Online() || itemCount_ != 0) return Visibility::Collapsed;
  return networkErrorVisibility_;
}

ModelStates::Visibility ModelStates::PagingErrorVisibility() const {
  // Connectivity plays no part: 20 items with a Visible error give Visible, 0 items give
  // Collapsed.
  return itemCount_ == 0 ? Visibility::Collapsed : networkErrorVisibility_;
}

}  // namespace LumivaPro::Network
