#pragma once

#include <cstdint>

namespace LumivaPro::Editor {

// Numbers the loads a sprite starts for one purpose (its pattern, its font, its picture): a load
// that finds, when it ends, that a newer one has started changes nothing, so the latest request
// wins whatever order they end in. User-interface thread.
class LatestRequest {
 public:
  using Ticket = std::uint64_t;

  Ticket Start() { return ++latest_; }
  bool IsLatest(Ticket ticket) const { return ticket == latest_; }

 private:
  Ticket latest_ = 0;
};

}  // namespace LumivaPro::Editor
