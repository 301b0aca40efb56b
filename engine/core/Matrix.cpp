/*
 * Holds a placement as separate properties (size, translation, rotations, skews, flips) and turns
 * them into one 4×4 matrix on request. ComputeTransform picks one of several layouts from the mode
 * flags, unless SetMatrix has stored an explicit matrix, which then wins. Points are row vectors:
 * translation sits in the last row, and a product applies its factors from left to right.
 * SetOriginalSize has to supply the source size first, since the scale factors divide by it.
 */
#include "engine/core/Matrix.h"

#include <cmath>

namespace Inkora {

using Platform::Graphics::Matrix4x4;
using Platform::Graphics::PointF;

namespace {

// One degree in radians, rounded to float, so a half turn leaves a tiny nonzero sine.
constexpr float Radians = 0.017453292f;

void SinCos(float degrees, float& s, float& c) {
  const float a = degrees * Radians;
  s = std::sin(a);
  c = std::cos(a);
}

}  // namespace

Matrix4x4 Matrix::RotationXMatrix(float degrees) {
  float s, c;
  SinCos(degrees, s, c);
  Matrix4x4 m;
  m.m[1] = {0, c, s, 0};
  m.m[2] = {0, -s, c, 0};
  return m;
}

Matrix4x4 Matrix::RotationYMatrix(float degrees) {
  float s, c;
  SinCos(degrees, s, c);
  Matrix4x4 m;
  m.m[0] = {c, 0, -s, 0};
  m.m[2] = {s, 0, c, 0};
  return m;
}

// With row vectors, 90 degrees takes (1, 0) to (0, 1), which is clockwise where y points down.
Matrix4x4 Matrix::RotationZMatrix(float degrees) {
  float s, c;
  SinCos(degrees, s, c);
  Matrix4x4 m;
  m.m[0] = {c, s, 0, 0};
  m.m[1] = {-s, c, 0, 0};
  return m;
}

// Adds y × tan(degrees) to x, so 45 degrees shifts a point sideways by its own y.
Matrix4x4 Matrix::SkewXMatrix(float degrees) {
  Matrix4x4 m;
  m.m[1][0] = std::tan(degrees * Radians);
  return m;
}

Matrix4x4 Matrix::SkewYMatrix(float degrees) {
  Matrix4x4 m;
  m.m[0][1] = std::tan(degrees * Radians);
  return m;
}

// Compares widths only; the height may be scaled differently. A width of 400 from a source of 800
// gives 0.5.
double Matrix::Scale() const {
  ThrowIfDisposed();
  return static_cast<double>(width_) / sourceWidth_;
}

float Matrix::Depth() const { return Get(depth_); }
void Matrix::Depth(float value) { Set(depth_, value); }
float Matrix::Alpha() const { return Get(alpha_); }
void Matrix::Alpha(float value) { Set(alpha_, value); }
float Matrix::Rotation() const { return Get(rotation_); }
void Matrix::Rotation(float value) { Set(rotation_, value); }
float Matrix::RotationX() const { return Get(rotationX_); }
void Matrix::RotationX(float value) { Set(rotationX_, value); }
float Matrix::RotationY() const { return Get(rotationY_); }
void Matrix::RotationY(float value) { Set(rotationY_, value); }
float Matrix::SkewX() const { return Get(skewX_); }
void Matrix::SkewX(float value) { Set(skewX_, value); }
float Matrix::SkewY() const { return Get(skewY_); }
void Matrix::SkewY(float value) { Set(skewY_, value); }
bool Matrix::IsPerspective() const { return Get(isPerspective_); }
void Matrix::IsPerspective(bool value) { Set(isPerspective_, value); }
bool Matrix::IsCenterRotation() const { return Get(isCenterRotation_); }
void Matrix::IsCenterRotation(bool value) { Set(isCenterRotation_, value); }
bool Matrix::IsMask() const { return Get(isMask_); }
void Matrix::IsMask(bool value) { Set(isMask_, value); }
bool Matrix::IsCenterTranslation() const { return Get(isCenterTranslation_); }
void Matrix::IsCenterTranslation(bool value) { Set(isCenterTranslation_, value); }
void Matrix::SetRotationOriginPoint(PointF point) { Set(rotationOrigin_, point); }
PointF Matrix::GetRotationOriginPoint() const { return Get(rotationOrigin_); }
void Matrix::SetRotationPoint(PointF point) { Set(rotationPoint_, point); }
PointF Matrix::GetRotationPoint() const { return Get(rotationPoint_); }
float Matrix::Width() const { return Get(width_); }
void Matrix::Width(float value) { Set(width_, value); }
float Matrix::Height() const { return Get(height_); }
void Matrix::Height(float value) { Set(height_, value); }
float Matrix::TranslationX() const { return Get(translationX_); }
void Matrix::TranslationX(float value) { Set(translationX_, value); }
float Matrix::TranslationY() const { return Get(translationY_); }
void Matrix::TranslationY(float value) { Set(translationY_, value); }
void Matrix::FlipHorizontal() { Set(flipHorizontal_, !flipHorizontal_); }
void Matrix::FlipVertical() { Set(flipVertical_, !flipVertical_); }

// The third row and column stay those of the identity. Passing identity values returns control to
// the separate properties, because ComputeTransform takes an identity matrix as none set.
void Matrix::SetMatrix(float m11, float m12, float m14, float m21, float m22, float m24, float m41, float m42) {
  Matrix4x4 m;
  m.m[0] = {m11, m12, 0, m14};
  m.m[1] = {m21, m22, 0, m24};
  m.m[3] = {m41, m42, 0, 1};
  Set(explicit_, m);
}

void Matrix::SetOriginalSize(float width, float height) {
  ThrowIfDisposed();
  // Must be worked out before the fields are overwritten. A negative width or height still waiting
  // to be filled in also counts as a change.
  const bool same = SameBits(sourceWidth_, width) && SameBits(sourceHeight_, height) && !(width_ < 0) && !(height_ < 0);
  sourceWidth_ = width;
  sourceHeight_ = height;
  // A negative size means not yet chosen and takes the source size, which gives scale 1. A size
  // already set is kept, so a new source changes the scale instead.
  if (width_ < 0) width_ = width;
  if (height_ < 0) height_ = height;
  if (!same) Touched();
}

Matrix4x4 Matrix::ComputeTransform() const {
  ThrowIfDisposed();
  if (!(explicit_ == Matrix4x4{})) return explicit_;
  // A zero source size gives infinity or NaN here rather than an exception.
  const float sx = width_ / sourceWidth_, sy = height_ / sourceHeight_;
  const float tx = translationX_, ty = translationY_;
  const PointF ro = rotationOrigin_, rp = rotationPoint_;

  // The source is centred on the origin first, so rotations, skews, flips and perspective work
  // about its middle, and the translation places that middle. Only this layout uses the skews and
  // depth_.
  if (!isMask_ && isCenterTranslation_) {
    return Matrix4x4::Translation(-0.5f * sourceWidth_, -0.5f * sourceHeight_, 0) * Matrix4x4::Scale(sx, sy, 1) *
           RotationXMatrix(rotationX_) * RotationYMatrix(rotationY_) * SkewXMatrix(skewX_) *
           SkewYMatrix(skewY_) * Matrix4x4::Scale(flipHorizontal_ ? -1 : 1, flipVertical_ ? -1 : 1, 1) *
           Matrix4x4::PerspectiveProjection(depth_) * RotationZMatrix(rotation_) * Matrix4x4::Translation(tx, ty, 0);
  }
  // Turns about the rotation origin, which is measured after scaling. The perspective distance is
  // the mean of the two sizes, 300 for 400 × 200. Returning here leaves out the Z rotation and the
  // flips.
  if (isPerspective_) {
    return Matrix4x4::Scale(sx, sy, 1) * Matrix4x4::Translation(-ro.x, -ro.y, 0) * RotationXMatrix(rotationX_) *
           RotationYMatrix(rotationY_) * Matrix4x4::PerspectiveProjection(0.5f * (width_ + height_)) *
           Matrix4x4::Translation(tx + ro.x, ty + ro.y, 0);
  }
  Matrix4x4 m;
  // Without rotation the translation marks the centre: width 200 at translation 300 puts the left
  // edge at 200. The rotation point cancels out unless there is a turn.
  if (isCenterRotation_) {
    m = Matrix4x4::Scale(sx, sy, 1) * Matrix4x4::Translation(-rp.x, -rp.y, 0) * RotationZMatrix(rotation_) *
        Matrix4x4::Translation(tx - 0.5f * width_ + rp.x, ty - 0.5f * height_ + rp.y, 0);
  } else {
    const float ax = width_ > 0 ? ro.x : width_;
    const float ay = height_ > 0 ? ro.y : height_;
    float bx = ro.x, by = ro.y;
    // The fraction of a degree is dropped, and the double remainder brings negative angles into
    // 0…179, as % keeps the sign: -90 becomes 90 and swaps the offsets, while 200 becomes 20 and
    // does not.
    const int whole = static_cast<int>(rotation_);
    if (isMask_ && ((whole % 180) + 180) % 180 > 45) std::swap(bx, by);
    m = Matrix4x4::Scale(sx, sy, 1) * Matrix4x4::Translation(-ax, -ay, 0) * RotationZMatrix(rotation_) *
        Matrix4x4::Translation(tx + bx, ty + by, 0);
  }
  if (flipHorizontal_) {
    // Read from m before the product below replaces it. The half turn about the X axis negates y
    // and z.
    const float shift = height_ * m.m[1][1] - m.m[3][1];
    m = m * RotationXMatrix(180) * Matrix4x4::Translation(0, shift, 0);
  }
  if (flipVertical_) m = m * RotationYMatrix(180);
  return m;
}

}  // namespace Inkora
