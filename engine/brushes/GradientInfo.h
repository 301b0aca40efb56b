#pragma once

#include <cstdint>
#include <memory>

#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"
#include "engine/core/XUImage.h"

namespace Inkora {

// The gradient mask brush's settings: a linear fade (m_gradientMode) along m_angle with its
// middle stop at m_gradientStop, or a radial one whose radius is m_radiusCoefficient hundredths
// of half the picture's diagonal, opaque in the centre with m_effectMode. Every setter bumps
// Version().
class GradientInfo final : public Closable {
 public:
  INKORA_RECORD_VALUE(float, m_gradientStop, stop_)
  INKORA_RECORD_VALUE(float, m_angle, angle_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, SourceImage, source_)
  INKORA_RECORD_VALUE(bool, m_effectMode, effectMode_)
  INKORA_RECORD_VALUE(bool, m_gradientMode, gradientMode_)
  INKORA_RECORD_VALUE(double, m_radiusCoefficient, radius_)

  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override { source_.reset(); }

 private:
  float stop_ = 0;
  float angle_ = 0;
  std::shared_ptr<XUImage> source_;
  bool effectMode_ = false;
  bool gradientMode_ = false;
  double radius_ = 0;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
