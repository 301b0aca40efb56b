#pragma once

#include <cstdint>

#include "network/requests/IRequestController.h"

namespace LumivaPro::Network {

// A controller that asks for one page of a list: the offset of its first item and the page size.
class IPagingRequestController : public virtual IRequestController {
 public:
  virtual std::int32_t OffsetValue() const = 0;
  virtual void OffsetValue(std::int32_t value) = 0;
  virtual std::int32_t PageSize() const = 0;
  virtual void PageSize(std::int32_t value) = 0;
};

}  // namespace LumivaPro::Network
