#include "platform/runtime/TextLimit.h"

namespace Platform::Runtime {

std::string_view TextLimit::Prefix(std::string_view text, std::size_t maxBytes) noexcept {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Back over continuation bytes to the lead byte of the sequence that would be cut, and drop it;
  // a sequence has at most three, so text that is not UTF-8 is cut where it is.
  const auto isContinuation = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
  for (int back = 0; back < 3 && end > 0 && isContinuation(end); ++back) --end;
  if (isContinuation(end)) end = maxBytes;
  return text.substr(0, end);
}

}  // namespace Platform::Runtime
