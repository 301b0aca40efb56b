#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/graphics/Effect.h"
#include "platform/graphics/EffectDefinition.h"

namespace Platform::Graphics {

// An effect of a registered kind: its inputs, its constant block set through the property
// protocol, its bounds functions and its row kernel (see EffectDefinition).
class CustomEffect final : public Effect {
 public:
  // Fails with InvalidArgument for a definition whose properties do not fit its constant block
  // or that has no kernel. Properties start at their defaults.
  static std::shared_ptr<CustomEffect> Create(std::shared_ptr<const EffectDefinition> definition);

  const EffectDefinition& Definition() const { return *definition_; }
  std::uint32_t PropertyCount() const { return static_cast<std::uint32_t>(definition_->properties.size()); }
  // Index of the property of that name; fails with InvalidArgument when there is none.
  std::uint32_t PropertyIndex(std::string_view name) const;

  // A value as raw bytes: exactly 4 for a float property, 8 for a vector2, else InvalidArgument
  // and nothing changes. An index past the properties is InvalidArgument too.
  void SetValue(std::uint32_t index, std::span<const std::uint8_t> data);
  void SetValue(std::string_view name, std::span<const std::uint8_t> data);
  void SetValue(std::uint32_t index, float value);
  void SetValue(std::uint32_t index, PointF value);
  // The stored value's size (4 or 8); it is copied into `buffer` unless the buffer is empty. A
  // shorter buffer fails with InsufficientBuffer.
  std::uint32_t GetValue(std::uint32_t index, std::span<std::uint8_t> buffer) const;
  float GetFloat(std::uint32_t index) const;
  PointF GetVector2(std::uint32_t index) const;
  std::span<const float> Constants() const { return constants_; }

 protected:
  RectI OutputRect(std::span<const RectI> inputs, const EffectScale& scale) const override;
  RectI InputRect(std::size_t index, const RectI& output, const RectI& inputBounds,
                  const EffectScale& scale) const override;
  void Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
              const EffectScale& scale) const override;
  std::optional<RectI> OutputChange(std::size_t index, const RectI& changed, const RectI& inputBounds,
                                    const EffectScale& scale) const override;

 private:
  explicit CustomEffect(std::shared_ptr<const EffectDefinition> definition);
  const EffectProperty& Property(std::uint32_t index) const;

  std::shared_ptr<const EffectDefinition> definition_;
  std::vector<float> constants_;
  // The kernel's, brought up to date by its own `prepare` under each render.
  std::unique_ptr<KernelState> state_;
};

}  // namespace Platform::Graphics
