#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Closable.h"
#include "engine/core/XUImage.h"

namespace Inkora {

// The gradient mask brush's settings: a linear fade (m_gradientMode) along m_angle with its
// middle stop at m_gradientStop, or a radial one whose radius is m_radiusCoefficient hundredths
// of half the picture's diagonal, opaque in the centre with m_effectMode. Every setter bumps
// Version().
class GradientInfo final : public Closable {
 public:
#define INKORA_GRADIENT_VALUE(Type, Name, field) \
  Type Name() const {                             \
    ThrowIfDisposed();                            \
    return field;                                 \
  }                                               \
  void Name(Type value) {                         \
    ThrowIfDisposed();                            \
    field = std::move(value);                     \
    ++version_;                                   \
  }
  INKORA_GRADIENT_VALUE(float, m_gradientStop, stop_)
  INKORA_GRADIENT_VALUE(float, m_angle, angle_)
  INKORA_GRADIENT_VALUE(std::shared_ptr<XUImage>, SourceImage, source_)
  INKORA_GRADIENT_VALUE(bool, m_effectMode, effectMode_)
  INKORA_GRADIENT_VALUE(bool, m_gradientMode, gradientMode_)
  INKORA_GRADIENT_VALUE(double, m_radiusCoefficient, radius_)
#undef INKORA_GRADIENT_VALUE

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
