#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/brushes/RecordValue.h"
#include "engine/brushes/SVGGradient.h"
#include "engine/brushes/SVGNodeBean.h"
#include "engine/core/Closable.h"

namespace Inkora {

// A vector picture as the application's SVG parser hands it over: its size in its own units, its
// shapes in painting order and its gradients by id (ordinal order).
class SVGBean final : public Closable {
 public:
  // Stores the gradient under `id`, replacing one stored under an equal id. Fails with
  // ArgumentNull for no gradient.
  void AddGradient(std::shared_ptr<SVGGradient> gradient, const std::string& id);
  // Fails with ArgumentNull for no shape.
  void AddNode(std::shared_ptr<SVGNodeBean> node);
  // None for an unknown id.
  std::shared_ptr<SVGGradient> GetGradientWithID(const std::string& id) const;
  const std::vector<std::shared_ptr<SVGNodeBean>>& Nodes() const;
  const std::map<std::string, std::shared_ptr<SVGGradient>>& Gradients() const;

  INKORA_RECORD_VALUE(float, Width, width_)
  INKORA_RECORD_VALUE(float, Height, height_)
  std::uint64_t Version() const { return version_.Value(); }
  // The version of the latest change of the bean, its shapes, their commands or its gradients.
  std::uint64_t ContentVersion() const;

 protected:
  void Teardown() override {
    nodes_.clear();
    gradients_.clear();
  }

 private:
  std::vector<std::shared_ptr<SVGNodeBean>> nodes_;
  std::map<std::string, std::shared_ptr<SVGGradient>> gradients_;
  float width_ = 0, height_ = 0;
  SVGVersion version_;
};

}  // namespace Inkora
