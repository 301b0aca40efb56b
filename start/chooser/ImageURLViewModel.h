#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/threading/CancellationToken.h"
#include "start/chooser/ChooserItemViewModel.h"

namespace Lumiva::ViewModels {

// The chooser's web-address page: the picture addresses the user typed, newest first.
class ImageURLViewModel : public ChooserItemViewModel {
 public:
  using Images = Platform::Runtime::ObservableCollection<std::string>;
  using HeadRequest = std::function<Platform::Threading::Task<std::shared_ptr<Platform::Net::HttpResponseMessage>>(
      const Platform::Net::Uri&, Platform::Threading::CancellationToken)>;

  // How long the reachability check of one address may take.
  static constexpr std::chrono::seconds CheckTimeout{10};

  explicit ImageURLViewModel(std::shared_ptr<Services::ICommonServices> commonServices);
  ~ImageURLViewModel() override;

  const std::shared_ptr<Images>& ImagesList() const { return images_; }

  // Whether `text` holds a picture address that answers; a usable one is put at the top of the
  // list without its query. The network check runs in the background and ends after at most
  // CheckTimeout; a newer call supersedes an older one, which then gives false and lists nothing.
  Platform::Threading::Task<bool> IsCorrectUrl(std::string text);

  // Whether `text` contains a picture address of the accepted form.
  static bool MatchesImageAddress(std::string_view text);

  // How an address is asked about: a HEAD request of the page's own client unless another is set.
  void AddressCheck(HeadRequest head) { head_ = std::move(head); }

  void Reset() override;

 private:
  std::shared_ptr<Images> images_ = std::make_shared<Images>();
  HeadRequest head_;
  Platform::Threading::CancellationTokenSource check_;
  std::uint64_t checkGeneration_ = 0;
};

}  // namespace Lumiva::ViewModels
