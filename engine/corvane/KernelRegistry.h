#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane {

// What a node of a graph computes, of one kind. Images are rows back to back: 4 bytes a pixel (BGRA,
// premultiplied) or 1 byte a pixel. The layouts of the other kinds are in README.md.
struct KernelData {
  enum class Kind { ImageARGB, Image8, Size, Points, Triangles, PointF, ARGB };

  Kind kind = Kind::ARGB;
  std::int32_t width = 0;            // images and Size
  std::int32_t height = 0;
  std::vector<std::uint8_t> bytes;   // images, ARGB
  std::vector<float> floats;         // Points (x, y), Triangles (their points), PointF (6 a triangle)
  std::vector<std::int32_t> indices; // Triangles: 3 point indices a triangle
};

// How a kernel reads one entry of a node's "inputs".
enum class InputKind {
  Node,       // a text naming another node of the graph
  Image,      // a text naming an image given to the session by SetImage
  Parameter,  // {"value": number}; SetKernel("node->name", ...) replaces it
};

struct KernelInput {
  std::string name;
  InputKind kind = InputKind::Node;
  double defaultValue = 0;  // Parameter only; a parameter may always be left out
};

// What a kernel is handed when it runs: its node and image inputs, computed, and its parameters.
class KernelArguments {
 public:
  // The value of a Node or Image input; an input the graph left out raises InvalidOperation.
  virtual const std::shared_ptr<const KernelData>& Input(std::string_view name) const = 0;
  virtual double Parameter(std::string_view name) const = 0;
  virtual const std::string& NodeName() const = 0;

 protected:
  ~KernelArguments() = default;
};

struct KernelDefinition {
  std::vector<KernelInput> inputs;
  // May hand an input on unchanged; what it returns is never changed afterwards.
  std::function<std::shared_ptr<const KernelData>(const KernelArguments&)> compute;
};

// Every kernel a graph may name, by name. One per process, whoever links the library, in a global
// slot (a test that puts the slots back takes away what it registered). The low-poly kernels are
// always there; REffect::initKernel adds the effect kernels.
class KernelRegistry {
 public:
  // False, and nothing changes, when the name is taken.
  static bool Register(const std::string& name, KernelDefinition definition);
  static std::shared_ptr<const KernelDefinition> Find(std::string_view name);
};

}  // namespace Corvane
