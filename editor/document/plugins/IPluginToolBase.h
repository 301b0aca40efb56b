#pragma once

namespace LumivaPro::Editor {

// The pointer entry points a plug-in tool of the editor offers.
class IPluginToolBase {
 public:
  virtual ~IPluginToolBase() = default;
  virtual void OnPointerMoved() = 0;
  virtual void OnPointerReleased() = 0;
  virtual void OnPointerPressed() = 0;
};

}  // namespace LumivaPro::Editor
