/*
 * Runs a picture through one of two registered effects and draws the result on a cleared target.
 * The setters store plain values, and Draw copies those of the chosen effect into it by name, so a
 * change shows at the next draw. PendingPicture supplies the bitmap and has the layer redrawn if
 * it arrives late.
 */
#include "engine/brushes/RunOutBrush.h"

#include "engine/brushes/EffectValues.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/RadialStretchEffect.h"
#include "engine/core/RunOutEffect.h"
#include "platform/graphics/EffectRegistry.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

void RunOutBrush::SetType(RunoutType type) {
  ThrowIfDisposed();
  kind_ = static_cast<float>(static_cast<std::int32_t>(type));
}

void RunOutBrush::SetTexture(std::shared_ptr<XUImage> input, const std::shared_ptr<BitmapInfo>& output) {
  ThrowIfDisposed();
  // Refused before anything is stored, so a failed call leaves the earlier picture and size in
  // place. Of the output, just the size is kept.
  if (!output) throw Platform::Runtime::ArgumentNullException("output");
  input_ = std::move(input);
  outputHeight_ = output->Height();
  outputWidth_ = output->Width();
}

// These values reach the effect when it is not the radial one; the other overload's values serve
// the radial stretch.
void RunOutBrush::SetValues(PointF leftPoint, PointF rightPoint, std::int32_t direction, float length) {
  ThrowIfDisposed();
  left_ = leftPoint;
  right_ = rightPoint;
  direction_ = static_cast<float>(direction);
  length_ = length;
}

void RunOutBrush::SetValues(PointF center, float radius, float angle1, float angle2, float depth) {
  ThrowIfDisposed();
  center_ = center;
  radius_ = radius;
  angle1_ = angle1;
  angle2_ = angle2;
  depth_ = depth;
}

const std::shared_ptr<XUImage>& RunOutBrush::EffectImage() const {
  ThrowIfDisposed();
  return effectImage_;
}

void RunOutBrush::EffectImage(std::shared_ptr<XUImage> value) {
  ThrowIfDisposed();
  effectImage_ = std::move(value);
}

void RunOutBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (input_) {
    const auto picture = wait_.Get(input_, context, *this);
    // Returning without the completion leaves the brush unfinished until its picture has loaded.
    if (!picture) return;
    if (!effect_) {
      // radial_ is fixed together with the effect. A later SetType changes kind_ alone, so the
      // values set below still match the effect that exists.
      radial_ = kind_ == 4;
      effect_ = EffectRegistry::Create(radial_ ? RadialStretchEffect::Id : RunOutEffect::Id);
    }
    if (radial_) {
      SetByName(*effect_, "center", center_);
      SetByName(*effect_, "radius", radius_);
      SetByName(*effect_, "angle1", angle1_);
      SetByName(*effect_, "angle2", angle2_);
      SetByName(*effect_, "depth", depth_);
    } else {
      SetByName(*effect_, "left", left_);
      SetByName(*effect_, "right", right_);
      SetByName(*effect_, "width", outputWidth_);
      SetByName(*effect_, "height", outputHeight_);
      SetByName(*effect_, "rundirection", direction_);
      SetByName(*effect_, "runlenght", length_);
    }
    // Set at every draw, since SetTexture may have changed the picture while the effect was kept.
    effect_->SetInput(0, picture);
    auto& device = context->Device();
    device.BeginDraw();
    device.Clear(ColorF{0, 0, 0, 0});
    device.DrawImage(*effect_);
    device.EndDraw();
  }
  completion();
}

void RunOutBrush::Teardown() {
  effect_.reset();
  input_.reset();
  effectImage_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
