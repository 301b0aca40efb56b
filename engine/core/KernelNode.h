#pragma once

#include <string>

#include "engine/core/detail/ClosedFlag.h"
#include "platform/runtime/IDisposable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Inkora {

// One named parameter of a kernel of the image-processing component's graphs, e.g.
// "vertexGenerator->density" = 30. The effect brush hands each node of its list to the component.
class KernelNode final : public Platform::Runtime::Object, public Platform::Runtime::IDisposable {
 public:
  // Sets the name and the value only; valuestring and valuenum keep theirs.
  void SetProps(std::string nodename, Platform::Runtime::Value value);

  std::string nodeName() const;
  void nodeName(std::string value);
  std::string valuestring() const;
  void valuestring(std::string value);
  float valuenum() const;
  void valuenum(float value);
  Platform::Runtime::Value Value() const;
  void Value(Platform::Runtime::Value value);

  void Dispose() override;

 private:
  detail::ClosedFlag closed_;
  std::string nodeName_;
  std::string valuestring_;
  float valuenum_ = 0;
  Platform::Runtime::Value value_;
};

}  // namespace Inkora
