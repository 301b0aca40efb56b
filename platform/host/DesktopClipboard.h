#pragma once

#include <memory>

#include "platform/ui/input/Clipboard.h"

namespace Platform::Host {

// The desktop's clipboard behind the element tree's clipboard: text as UTF-8, bitmaps as PNG
// (premultiplied BGRA on our side). What another program holds is read when asked for, without
// blocking; the formats it offers are known once the desktop has told us (ContentChanged).
// An image that cannot be read gives no bitmap and a line in the diagnostic trace.
//
// Needs an open Desktop; used on the thread that runs the desktop's loop.
class DesktopClipboard final : public UI::IClipboard {
 public:
  DesktopClipboard();
  ~DesktopClipboard() override;

  void SetContent(std::shared_ptr<UI::DataPackageView> content) override;
  std::shared_ptr<UI::DataPackageView> GetContent() override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace Platform::Host
