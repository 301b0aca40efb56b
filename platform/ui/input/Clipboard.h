#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/input/DataPackage.h"

namespace Platform::UI {

// Where the clipboard's content lives: in the process by default; the desktop host installs the
// desktop's clipboard.
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Null empties the clipboard.
  virtual void SetContent(std::shared_ptr<DataPackageView> content) = 0;
  // Null when it is empty.
  virtual std::shared_ptr<DataPackageView> GetContent() = 0;
};

class Clipboard {
 public:
  // Returns the clipboard it replaced; null puts the in-process one back.
  static std::shared_ptr<IClipboard> Install(std::shared_ptr<IClipboard> clipboard);

  // Holds what `package` holds now: later changes to the package do not reach the clipboard.
  static void SetContent(const std::shared_ptr<DataPackage>& package);
  // An empty view when the clipboard holds nothing.
  static std::shared_ptr<DataPackageView> GetContent();
  static void Clear();

  static Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&>& ContentChanged();
  // For an installed clipboard whose content changed from outside the program.
  static void RaiseContentChanged();
};

}  // namespace Platform::UI
