/*
 * Holds a node's name together with a string, a number and a runtime value, each stored
 * independently: setting one converts or updates none of the others. Each accessor throws once
 * Dispose has closed the node.
 */
#include "engine/core/KernelNode.h"

namespace Inkora {

namespace {
constexpr const char* kName = "KernelNode";
}

// Replaces the name and the value together; valuestring_ and valuenum_ keep what they held.
void KernelNode::SetProps(std::string nodename, Platform::Runtime::Value value) {
  closed_.ThrowIfClosed(kName);
  nodeName_ = std::move(nodename);
  value_ = std::move(value);
}

std::string KernelNode::nodeName() const {
  closed_.ThrowIfClosed(kName);
  return nodeName_;
}

void KernelNode::nodeName(std::string value) {
  closed_.ThrowIfClosed(kName);
  nodeName_ = std::move(value);
}

std::string KernelNode::valuestring() const {
  closed_.ThrowIfClosed(kName);
  return valuestring_;
}

void KernelNode::valuestring(std::string value) {
  closed_.ThrowIfClosed(kName);
  valuestring_ = std::move(value);
}

float KernelNode::valuenum() const {
  closed_.ThrowIfClosed(kName);
  return valuenum_;
}

void KernelNode::valuenum(float value) {
  closed_.ThrowIfClosed(kName);
  valuenum_ = value;
}

Platform::Runtime::Value KernelNode::Value() const {
  closed_.ThrowIfClosed(kName);
  return value_;
}

void KernelNode::Value(Platform::Runtime::Value value) {
  closed_.ThrowIfClosed(kName);
  value_ = std::move(value);
}

void KernelNode::Dispose() {
  // Only the runtime value is released early; the strings stay until destruction, though the
  // accessors no longer return them.
  if (closed_.Close()) value_ = {};
}

}  // namespace Inkora
