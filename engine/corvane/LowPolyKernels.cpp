/*
 * Adapts the low-poly algorithms to the kernel interface. A compute function checks the kind of
 * its inputs, then either hands the shared input on or fills a new KernelData. Along the usual
 * chain an edge image becomes points, points become indexed triangles, those and a size become a
 * flat corner list, and the corner list with the picture becomes one colour per triangle. The
 * input names declared in LowPolyKernels must match the strings the functions ask for.
 */
#include "engine/corvane/LowPolyKernels.h"

#include <string>

#include "engine/corvane/MedianColors.h"
#include "engine/corvane/Triangulation.h"
#include "engine/corvane/VertexGenerator.h"
#include "platform/runtime/Exceptions.h"

namespace Corvane {
namespace {

using Kind = KernelData::Kind;

// Kinds are checked here, at run time, because loading a graph checks only that inputs name
// existing nodes. The returned reference borrows from the arguments and is good for the length of
// the compute call.
const KernelData& Expect(const KernelArguments& args, std::string_view input, Kind kind, const char* what) {
  const KernelData& data = *args.Input(input);
  if (data.kind != kind)
    throw Platform::Runtime::InvalidOperationException("Node \"" + args.NodeName() + "\" needs " + what +
                                                       " as its input \"" + std::string(input) + "\".");
  return data;
}

bool IsImage(const KernelData& data) { return data.kind == Kind::ImageARGB || data.kind == Kind::Image8; }

// Returns the same shared picture, so no pixels are copied.
std::shared_ptr<const KernelData> Source(const KernelArguments& args) {
  Expect(args, "input", Kind::ImageARGB, "an ARGB image");
  return args.Input("input");
}

// Accepts a Size as well as an image, so one size node may read another. The result carries
// dimensions only; its bytes stay empty.
std::shared_ptr<const KernelData> Size(const KernelArguments& args) {
  const KernelData& image = *args.Input("input");
  if (!IsImage(image) && image.kind != Kind::Size)
    throw Platform::Runtime::InvalidOperationException("Node \"" + args.NodeName() + "\" needs an image as its input.");
  auto size = std::make_shared<KernelData>();
  size->kind = Kind::Size;
  size->width = image.width;
  size->height = image.height;
  return size;
}

// The engine hands in an edge map already.
std::shared_ptr<const KernelData> Sobel(const KernelArguments& args) {
  Expect(args, "value", Kind::Image8, "an 8-bit image");
  return args.Input("value");
}

std::shared_ptr<const KernelData> Vertices(const KernelArguments& args) {
  const KernelData& edges = Expect(args, "inputImage", Kind::Image8, "an 8-bit image");
  auto points = std::make_shared<KernelData>();
  points->kind = Kind::Points;
  points->width = edges.width;
  points->height = edges.height;
  // Points are flat x, y pairs, so point i sits at floats[2i] and floats[2i + 1].
  points->floats = VertexGenerator::Generate(edges.bytes, edges.width, edges.height, args.Parameter("density"));
  return points;
}

std::shared_ptr<const KernelData> Triangulate(const KernelArguments& args) {
  const KernelData& points = Expect(args, "points", Kind::Points, "vertices");
  auto triangles = std::make_shared<KernelData>();
  triangles->kind = Kind::Triangles;
  triangles->width = points.width;
  triangles->height = points.height;
  // Copied because the input is shared and const; the indices below refer to these points, so the
  // two must travel together.
  triangles->floats = points.floats;
  triangles->indices = Triangulation::Delaunay(points.floats);
  return triangles;
}

// The picture's two halves first, a background under every seam; then the triangles; then one
// triangle at (0, 0) that closes the buffer.
std::shared_ptr<const KernelData> TriangleCorners(const KernelArguments& args) {
  const KernelData& triangles = Expect(args, "triangles", Kind::Triangles, "a triangulation");
  const KernelData& size = Expect(args, "size", Kind::Size, "a size");
  const auto w = static_cast<float>(size.width), h = static_cast<float>(size.height);
  auto corners = std::make_shared<KernelData>();
  corners->kind = Kind::PointF;
  std::vector<float>& f = corners->floats;
  // Each index adds two floats; the 18 are 12 for the two halves and 6 for the closing triangle.
  // Two triangles have 6 indices and give 30 floats, five triangles in all.
  f.reserve(triangles.indices.size() * 2 + 18);
  // Both halves share the diagonal from (0, 0) to (w, h).
  f.insert(f.end(), {0, 0, w, 0, w, h, 0, 0, w, h, 0, h});
  for (std::int32_t index : triangles.indices) {
    f.push_back(triangles.floats[2 * std::size_t(index)]);
    f.push_back(triangles.floats[2 * std::size_t(index) + 1]);
  }
  // It has no area, so MedianColors leaves its colour at 0.
  f.insert(f.end(), 6, 0.0f);
  return corners;
}

std::shared_ptr<const KernelData> MedianColorCalculation(const KernelArguments& args) {
  const KernelData& image = Expect(args, "input", Kind::ImageARGB, "an ARGB image");
  const KernelData& corners = Expect(args, "triangles", Kind::PointF, "triangle corners");
  auto colours = std::make_shared<KernelData>();
  colours->kind = Kind::ARGB;
  // Colour i belongs to corner triangle i, background halves and closing triangle included, so
  // both buffers can be walked in step. The corners must be in this picture's pixel coordinates.
  colours->bytes = MedianColors::Compute(image.bytes, image.width, image.height, corners.floats);
  return colours;
}

std::shared_ptr<const KernelData> MedianColor(const KernelArguments& args) {
  Expect(args, "value", Kind::ARGB, "colours");
  return args.Input("value");
}

}  // namespace

std::vector<std::pair<std::string, KernelDefinition>> LowPolyKernels() {
  using enum InputKind;
  // Graphs must write these kernel names exactly. An Image input left out falls back to the
  // session image under the node's own name, a Node input must be given, and a Parameter falls
  // back to its default, such as 15 for "density".
  std::vector<std::pair<std::string, KernelDefinition>> kernels;
  kernels.emplace_back("source", KernelDefinition{{{"input", Image}}, Source});
  kernels.emplace_back("size", KernelDefinition{{{"input", Node}}, Size});
  kernels.emplace_back("sobel", KernelDefinition{{{"value", Image}}, Sobel});
  kernels.emplace_back("vertexGenerator", KernelDefinition{{{"inputImage", Node}, {"density", Parameter, 15}}, Vertices});
  kernels.emplace_back("triangulation", KernelDefinition{{{"points", Node}}, Triangulate});
  kernels.emplace_back("trinagles", KernelDefinition{{{"triangles", Node}, {"size", Node}}, TriangleCorners});
  kernels.emplace_back("medianColorCalculation",
                       KernelDefinition{{{"input", Node}, {"triangles", Node}}, MedianColorCalculation});
  kernels.emplace_back("medianColor", KernelDefinition{{{"value", Node}}, MedianColor});
  return kernels;
}

}  // namespace Corvane
