#pragma once

#include <cstdint>

#include "engine/core/Closable.h"
#include "engine/core/detail/SameBits.h"
#include "platform/graphics/Matrix4x4.h"
#include "platform/graphics/Types.h"

namespace Inkora {

// The placement of a layer: size, position, rotations, skews, flips, perspective and opacity,
// and the 4×4 transform (row vectors) built from them. Setters do not schedule a redraw; every
// change bumps Version() so that cached output built from the old placement is never reused,
// and a value equal to the one held (bit for bit) changes nothing, so an idle editor costs nothing.
class Matrix : public Closable {
 public:
  Matrix() = default;

  double Scale() const;
  float Depth() const;
  void Depth(float value);
  float Alpha() const;
  void Alpha(float value);
  float Rotation() const;
  void Rotation(float value);
  float RotationX() const;
  void RotationX(float value);
  float RotationY() const;
  void RotationY(float value);
  float SkewX() const;
  void SkewX(float value);
  float SkewY() const;
  void SkewY(float value);
  bool IsPerspective() const;
  void IsPerspective(bool value);
  bool IsCenterRotation() const;
  void IsCenterRotation(bool value);
  bool IsMask() const;
  void IsMask(bool value);
  bool IsCenterTranslation() const;
  void IsCenterTranslation(bool value);
  void SetRotationOriginPoint(Platform::Graphics::PointF point);
  Platform::Graphics::PointF GetRotationOriginPoint() const;
  void SetRotationPoint(Platform::Graphics::PointF point);
  Platform::Graphics::PointF GetRotationPoint() const;
  float Width() const;
  void Width(float value);
  float Height() const;
  void Height(float value);
  float TranslationX() const;
  void TranslationX(float value);
  float TranslationY() const;
  void TranslationY(float value);
  void FlipHorizontal();
  void FlipVertical();
  virtual void NeedToRender() {}
  // Rows (m11, m12, 0, m14), (m21, m22, 0, m24), (0, 0, 1, 0), (m41, m42, 0, 1); the identity
  // hands placement back to the computed transform.
  void SetMatrix(float m11, float m12, float m14, float m21, float m22, float m24, float m41, float m42);

  Platform::Graphics::Matrix4x4 ComputeTransform() const;
  std::uint64_t Version() const { return version_; }

  // The rotations and skews the transform is built from; degrees become radians by × 0.017453292.
  static Platform::Graphics::Matrix4x4 RotationXMatrix(float degrees);
  static Platform::Graphics::Matrix4x4 RotationYMatrix(float degrees);
  static Platform::Graphics::Matrix4x4 RotationZMatrix(float degrees);
  static Platform::Graphics::Matrix4x4 SkewXMatrix(float degrees);
  static Platform::Graphics::Matrix4x4 SkewYMatrix(float degrees);

 protected:
  // Keeps the picture's pixel size; a displayed size not yet set (negative) takes it.
  virtual void SetOriginalSize(float width, float height);
  void Touched() { ++version_; }

 private:
  template <class T>
  void Set(T& field, T value) {
    ThrowIfDisposed();
    if (SameBits(field, value)) return;
    field = value;
    Touched();
    NeedToRender();
  }
  template <class T>
  T Get(const T& field) const {
    ThrowIfDisposed();
    return field;
  }

  float alpha_ = 1;
  float depth_ = 0;
  float rotation_ = 0;
  float rotationX_ = 0;
  float rotationY_ = 0;
  float skewX_ = 0;
  float skewY_ = 0;
  float width_ = -1;
  float height_ = -1;
  float translationX_ = 0;
  float translationY_ = 0;
  float sourceWidth_ = 0;
  float sourceHeight_ = 0;
  bool flipHorizontal_ = false;
  bool flipVertical_ = false;
  bool isPerspective_ = false;
  bool isMask_ = false;
  bool isCenterTranslation_ = false;
  bool isCenterRotation_ = false;
  Platform::Graphics::PointF rotationOrigin_;
  Platform::Graphics::PointF rotationPoint_;
  Platform::Graphics::Matrix4x4 explicit_;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
