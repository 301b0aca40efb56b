/*
 * Holds a processing-graph description as plain structs that mirror the nesting of its JSON.
 * GraphData is the full form, with names, parameter types, parameters and the graph, while
 * RootObject holds the graph alone. Graph points to one struct for each named node, and a node
 * carries the name of its kernel and, except for the source, its inputs. Strings are optional and
 * nested objects are pointers that start null, so a reader must test either before following it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/json/Members.h"

namespace LumivaPro::Models {

// The key structure of a processing-graph description of the image-processing component, as in
// the packaged low-poly description. Keys are the component's, misspellings included; what the
// kernels do is the component's business.

struct Int50pType {
  std::optional<std::string> type;
  // With a plain integer, 0 stands both for a value that was never set and for a value of 0; only
  // the strings can tell the two apart.
  std::int32_t value = 0;
  std::int32_t minValue = 0;
  std::int32_t maxValue = 0;
  static const Platform::Json::Members<Int50pType>& JsonMembers();
};

// The fields equal those of Int50pType, but a separate type keeps its own member table, and the
// two pointers in Types cannot be mixed up.
struct Int0pType {
  std::optional<std::string> type;
  std::int32_t value = 0;
  std::int32_t minValue = 0;
  std::int32_t maxValue = 0;
  static const Platform::Json::Members<Int0pType>& JsonMembers();
};

struct Fade0pType {
  std::optional<std::string> type;
  std::optional<std::string> parameterType;
  std::int32_t value = 0;
  std::int32_t minValue = 0;
  std::int32_t maxValue = 0;
  std::int32_t priority = 0;
  static const Platform::Json::Members<Fade0pType>& JsonMembers();
};

struct Types {
  std::shared_ptr<Int50pType> int50pType;
  std::shared_ptr<Int0pType> int0pType;
  std::shared_ptr<Fade0pType> fade0pType;
  static const Platform::Json::Members<Types>& JsonMembers();
};

struct Param {
  std::optional<std::string> base;
  std::optional<std::string> graphNode;
  static const Platform::Json::Members<Param>& JsonMembers();
};

struct Reds {
  std::optional<std::string> base;
  std::optional<std::string> graphNode;
  static const Platform::Json::Members<Reds>& JsonMembers();
};

// The colour and coordinate entries, reds included, are Param objects, while fade is a bare
// string, so code that walks the parameters has to treat fade apart.
struct Params {
  std::shared_ptr<Param> reds;
  std::shared_ptr<Param> oranges;
  std::shared_ptr<Param> yellows;
  std::shared_ptr<Param> greens;
  std::shared_ptr<Param> cyans;
  std::shared_ptr<Param> blues;
  std::shared_ptr<Param> purples;
  std::shared_ptr<Param> magentas;
  std::shared_ptr<Param> left_x;
  std::shared_ptr<Param> left_y;
  std::shared_ptr<Param> right_x;
  std::shared_ptr<Param> right_y;
  std::shared_ptr<Param> direction;
  std::optional<std::string> fade;
  std::int32_t MyProperty = 0;
  static const Platform::Json::Members<Params>& JsonMembers();
};

// Inputs holds this by pointer, so an absent density (null) differs from a density whose value is
// 0.
struct Density {
  std::int32_t value = 0;
  static const Platform::Json::Members<Density>& JsonMembers();
};

// Shared by Size1, VertexGenerator, Triangulation, Trinagles, MedianColorCalculation and
// MedianColor, so a field added here becomes part of all six.
struct Inputs {
  std::optional<std::string> input;
  std::optional<std::string> inputImage;
  std::optional<std::string> triangles;
  std::optional<std::string> value;
  std::optional<std::string> points;
  std::optional<std::string> size;
  std::shared_ptr<Density> density;
  static const Platform::Json::Members<Inputs>& JsonMembers();
};

// The narrower inputs of Sobel, which have a value and nothing else.
struct Inputs2 {
  std::optional<std::string> value;
  static const Platform::Json::Members<Inputs2>& JsonMembers();
};

struct Source {
  std::optional<std::string> kernel;
  static const Platform::Json::Members<Source>& JsonMembers();
};

struct Size1 {
  std::optional<std::string> kernel;
  std::shared_ptr<Inputs> inputs;
  static const Platform::Json::Members<Size1>& JsonMembers();
};

struct Sobel {
  std::optional<std::string> kernel;
  std::shared_ptr<Inputs2> inputs;
  static const Platform::Json::Members<Sobel>& JsonMembers();
};

struct VertexGenerator {
  std::optional<std::string> kernel;
  std::shared_ptr<Inputs> inputs;
  static const Platform::Json::Members<VertexGenerator>& JsonMembers();
};

struct Triangulation {
  std::optional<std::string> kernel;
  std::shared_ptr<Inputs> inputs;
  static const Platform::Json::Members<Triangulation>& JsonMembers();
};

struct Trinagles {
  std::optional<std::string> kernel;
  std::shared_ptr<Inputs> inputs;
  static const Platform::Json::Members<Trinagles>& JsonMembers();
};

struct MedianColorCalculation {
  std::optional<std::string> kernel;
  std::shared_ptr<Inputs> inputs;
  static const Platform::Json::Members<MedianColorCalculation>& JsonMembers();
};

struct MedianColor {
  std::optional<std::string> kernel;
  std::shared_ptr<Inputs> inputs;
  static const Platform::Json::Members<MedianColor>& JsonMembers();
};

// Here the input is a string beside the kernel, not a field inside an Inputs object.
struct Triangle {
  std::optional<std::string> kernel;
  std::optional<std::string> input;
  static const Platform::Json::Members<Triangle>& JsonMembers();
};

// The nodes are fixed fields and not a list, so a further kind of node needs its own struct and a
// pointer here.
struct Graph {
  std::shared_ptr<Source> source;
  std::shared_ptr<Size1> size;
  std::shared_ptr<Sobel> sobel;
  std::shared_ptr<VertexGenerator> vertexGenerator;
  std::shared_ptr<Triangulation> triangulation;
  std::shared_ptr<Trinagles> trinagles;
  std::shared_ptr<MedianColorCalculation> medianColorCalculation;
  std::shared_ptr<MedianColor> medianColor;
  static const Platform::Json::Members<Graph>& JsonMembers();
};

struct GraphData {
  std::optional<std::string> name;
  std::optional<std::string> creator_name;
  std::shared_ptr<Types> types;
  std::shared_ptr<Params> params;
  std::shared_ptr<Graph> graph;
  static const Platform::Json::Members<GraphData>& JsonMembers();
};

struct RootObject {
  std::shared_ptr<Graph> graph;
  static const Platform::Json::Members<RootObject>& JsonMembers();
};

}  // namespace LumivaPro::Models
