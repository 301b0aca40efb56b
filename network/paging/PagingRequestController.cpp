#include "network/paging/PagingRequestController.h"

namespace LumivaPro::Network {

std::shared_ptr<RequestPropertyMap> PagingRequestController::PagingParams() const {
  auto params = std::make_shared<RequestPropertyMap>();
  params->Add(OffsetKey, std::to_string(offsetValue_));
  params->Add(PageSizeKey, std::to_string(pageSize_));
  return params;
}

void PagingRequestController::PrepareSend() {
  auto properties = RequestProperties();
  if (!properties) {
    RequestProperties(PagingParams());
    return;
  }
  if (PageSizeKey.empty() || OffsetKey.empty()) return;
  // Built first, so that equal keys fail before the caller's map is touched.
  auto params = PagingParams();
  for (const auto& [key, value] : *params) properties->Set(key, value);
}

}  // namespace LumivaPro::Network
