#pragma once

#include <cstddef>

namespace Platform::Graphics {

// What an SVG document may hold. SVG files come from the network: these bounds keep a hostile
// file from exhausting memory or the stack.
struct SvgLimits {
  // Loading refuses a larger file before parsing it.
  static constexpr std::size_t InputBytes = 8 * 1024 * 1024;
  // Loading refuses a file with more elements, foreign and unrendered ones included.
  static constexpr std::size_t Elements = 100'000;
  // Nesting of elements below the root; loading refuses deeper files and tree edits refuse to
  // build deeper trees, so that walking a tree never recurses further.
  static constexpr std::size_t Depth = 256;
  // Segments of one path's data or points of one point list: what lies beyond is read as an
  // error, so the data ends there.
  static constexpr std::size_t ListItems = 100'000;
  // Nested layers that gather drawing apart while drawing (group opacity, clip paths of several
  // outlines), each a picture the size of the target. Deeper groups fold their opacity into
  // their paint, and what lies under a deeper clip of several outlines is not drawn.
  static constexpr std::size_t GatheredLayers = 8;
};

}  // namespace Platform::Graphics
