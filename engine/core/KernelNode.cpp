#include "engine/core/KernelNode.h"

namespace Inkora {

void KernelNode::SetProps(std::string nodename, Platform::Runtime::Value value) {
  ThrowIfDisposed();
  nodeName_ = std::move(nodename);
  value_ = std::move(value);
}

std::string KernelNode::nodeName() const {
  ThrowIfDisposed();
  return nodeName_;
}

void KernelNode::nodeName(std::string value) {
  ThrowIfDisposed();
  nodeName_ = std::move(value);
}

std::string KernelNode::valuestring() const {
  ThrowIfDisposed();
  return valuestring_;
}

void KernelNode::valuestring(std::string value) {
  ThrowIfDisposed();
  valuestring_ = std::move(value);
}

float KernelNode::valuenum() const {
  ThrowIfDisposed();
  return valuenum_;
}

void KernelNode::valuenum(float value) {
  ThrowIfDisposed();
  valuenum_ = value;
}

Platform::Runtime::Value KernelNode::Value() const {
  ThrowIfDisposed();
  return value_;
}

void KernelNode::Value(Platform::Runtime::Value value) {
  ThrowIfDisposed();
  value_ = std::move(value);
}

void KernelNode::Teardown() { value_ = {}; }

}  // namespace Inkora
