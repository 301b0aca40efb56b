/*
 * Stores a picture's shapes and gradients for the brush and its renderer, checking on entry that
 * the bean is not disposed. Each add rejects a null argument before it changes anything, so a
 * failed call leaves the version as it was. Readers get references to the bean's own containers,
 * not copies.
 */
#include "engine/brushes/SVGBean.h"

#include <algorithm>
#include <atomic>

#include "platform/runtime/Exceptions.h"

namespace Inkora {

void SVGBean::AddGradient(std::shared_ptr<SVGGradient> gradient, const std::string& id) {
  ThrowIfDisposed();
  if (!gradient) throw Platform::Runtime::ArgumentNullException("gradient");
  gradients_[id] = std::move(gradient);
  ++version_;
}

void SVGBean::AddNode(std::shared_ptr<SVGNodeBean> node) {
  ThrowIfDisposed();
  if (!node) throw Platform::Runtime::ArgumentNullException("node");
  nodes_.push_back(std::move(node));
  ++version_;
}

std::shared_ptr<SVGGradient> SVGBean::GetGradientWithID(const std::string& id) const {
  ThrowIfDisposed();
  const auto found = gradients_.find(id);
  return found == gradients_.end() ? nullptr : found->second;
}

const std::vector<std::shared_ptr<SVGNodeBean>>& SVGBean::Nodes() const {
  ThrowIfDisposed();
  return nodes_;
}

const std::map<std::string, std::shared_ptr<SVGGradient>>& SVGBean::Gradients() const {
  ThrowIfDisposed();
  return gradients_;
}

std::uint64_t SVGBean::ContentVersion() const {
  ThrowIfDisposed();
  // The largest version wins: with the bean at 7, a shape at 9 and a gradient at 4 the result is
  // 9.
  std::uint64_t latest = Version();
  // A shape's commands are values: every change to them is a change of the shape's version.
  for (const auto& node : nodes_) latest = std::max(latest, node->Version());
  for (const auto& [id, gradient] : gradients_) latest = std::max(latest, gradient->Version());
  return latest;
}

std::uint64_t SVGVersion::Next() {
  static std::atomic<std::uint64_t> count{0};
  // One atomic counter serves all callers, so numbers are unique across threads and the first is
  // 1, never 0.
  return ++count;
}

}  // namespace Inkora
