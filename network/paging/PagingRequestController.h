#pragma once

#include <cstdint>
#include <string>

#include "network/paging/IPagingRequestController.h"
#include "network/requests/RequestController.h"

namespace LumivaPro::Network {

// A request for one page of a list: before each send the offset and the page size are written
// into the request properties under OffsetKey and PageSizeKey (offset first), replacing earlier
// values in their places.
class PagingRequestController : public RequestController, public IPagingRequestController {
 public:
  using RequestController::RequestController;

  std::string PageSizeKey = "limit";
  std::string OffsetKey = "offset";

  std::int32_t OffsetValue() const override { return offsetValue_; }
  void OffsetValue(std::int32_t value) override { offsetValue_ = value; }
  std::int32_t PageSize() const override { return pageSize_; }
  void PageSize(std::int32_t value) override { pageSize_ = value; }

  // A new map: OffsetKey with OffsetValue, then PageSizeKey with PageSize. Equal keys fail with
  // an argument error.
  std::shared_ptr<RequestPropertyMap> PagingParams() const;

 protected:
  void PrepareSend() override;

 private:
  std::int32_t offsetValue_ = 0;
  std::int32_t pageSize_ = 30;
};

}  // namespace LumivaPro::Network
