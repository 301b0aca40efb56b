#pragma once

#include <cstdint>

namespace Platform::Graphics {

// Coordinates are in device-independent pixels (DIPs, 1/96 inch) unless a name says pixels.

struct PointF {
  float x = 0;
  float y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

struct PointU {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  friend bool operator==(const PointU&, const PointU&) = default;
};

struct PointI {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PointI&, const PointI&) = default;
};

struct SizeF {
  float width = 0;
  float height = 0;
  friend bool operator==(const SizeF&, const SizeF&) = default;
};

struct SizeU {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const SizeU&, const SizeU&) = default;
};

// Edges, not extents: right and bottom are exclusive.
struct RectF {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  bool IsEmpty() const { return !(right > left && bottom > top); }
  friend bool operator==(const RectF&, const RectF&) = default;
};

struct RectU {
  std::uint32_t left = 0;
  std::uint32_t top = 0;
  std::uint32_t right = 0;
  std::uint32_t bottom = 0;
  std::uint32_t Width() const { return right > left ? right - left : 0; }
  std::uint32_t Height() const { return bottom > top ? bottom - top : 0; }
  friend bool operator==(const RectU&, const RectU&) = default;
};

struct RectI {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int64_t Width() const { return right > left ? std::int64_t{right} - left : 0; }
  std::int64_t Height() const { return bottom > top ? std::int64_t{bottom} - top : 0; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  friend bool operator==(const RectI&, const RectI&) = default;
};

// Straight (not premultiplied) colour, each channel nominally 0 to 1; drawing clamps it.
struct ColorF {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
  friend bool operator==(const ColorF&, const ColorF&) = default;
};

struct RoundedRect {
  RectF rect;
  float radiusX = 0;
  float radiusY = 0;
};

struct Ellipse {
  PointF center;
  float radiusX = 0;
  float radiusY = 0;
};

enum class InterpolationMode { NearestNeighbor, Linear };

// Porter-Duff modes of DrawImage and of the composite effect. In DrawImage the in, out,
// atop-destination and copy modes are unbounded: they change the target outside the image too,
// as if the image were transparent there.
enum class CompositeMode {
  SourceOver,
  DestinationOver,
  SourceIn,
  DestinationIn,
  SourceOut,
  DestinationOut,
  SourceAtop,
  DestinationAtop,
  Xor,
  Plus,
  SourceCopy,
  BoundedSourceCopy,  // copy only inside the image's bounds
};

// What a brush shows beyond its picture or its gradient line.
enum class ExtendMode { Clamp, Wrap, Mirror };

}  // namespace Platform::Graphics
