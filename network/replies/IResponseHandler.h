#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "network/replies/ResponseArray.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// A reply reader: the record it read, or the failure it recorded instead of raising.
class IResponseHandler {
 public:
  virtual ~IResponseHandler() = default;
  virtual std::shared_ptr<Platform::Runtime::Object> GetResult() const = 0;
  // Null when reading succeeded.
  virtual std::exception_ptr Error() const = 0;
};

// A reader of list replies.
template <class T>
class IResponseHandlerArray : public virtual IResponseHandler {
 public:
  virtual typename ResponseArray<T>::List Response() const = 0;
  virtual std::optional<std::string> NextPageUrl() const = 0;
};

}  // namespace LumivaPro::Network
