/*
 * Maps a family of plain data types to JSON, one table per type, each pairing a JSON key with a
 * pointer to the member that holds its value. The tables cover a named graph description: its
 * value types, its parameters and its processing nodes with their inputs. Each JsonMembers builds
 * its table on the first call and returns the same one afterwards. The quoted keys are the data
 * format, so a C++ member can be renamed freely while its string stays, but a changed string no
 * longer matches existing JSON.
 */
#include "editor/workspace/models/GraphData.h"

namespace LumivaPro::Models {

// As a function-local static the table is ready whenever it is first asked for, even during the
// start-up of other statics, and threads calling together still build it once.
const Platform::Json::Members<Int50pType>& Int50pType::JsonMembers() {
  static const auto members = Platform::Json::Members<Int50pType>(Platform::Json::Policy::DataMembers)
                                  .Field("type", &Int50pType::type)
                                  .Field("value", &Int50pType::value)
                                  .Field("minValue", &Int50pType::minValue)
                                  .Field("maxValue", &Int50pType::maxValue);
  // The table lives until the process ends, so callers may keep the reference.
  return members;
}

// Has the same four keys as Int50pType but needs its own table, because a pointer to member
// belongs to one class.
const Platform::Json::Members<Int0pType>& Int0pType::JsonMembers() {
  static const auto members = Platform::Json::Members<Int0pType>(Platform::Json::Policy::DataMembers)
                                  .Field("type", &Int0pType::type)
                                  .Field("value", &Int0pType::value)
                                  .Field("minValue", &Int0pType::minValue)
                                  .Field("maxValue", &Int0pType::maxValue);
  return members;
}

// Carries the value and range keys of the two integer types, plus parameterType and priority.
const Platform::Json::Members<Fade0pType>& Fade0pType::JsonMembers() {
  static const auto members = Platform::Json::Members<Fade0pType>(Platform::Json::Policy::DataMembers)
                                  .Field("type", &Fade0pType::type)
                                  .Field("parameterType", &Fade0pType::parameterType)
                                  .Field("value", &Fade0pType::value)
                                  .Field("minValue", &Fade0pType::minValue)
                                  .Field("maxValue", &Fade0pType::maxValue)
                                  .Field("priority", &Fade0pType::priority);
  return members;
}

// The keys begin in lower case although the classes of the same names begin in upper case; JSON
// names are case-sensitive.
const Platform::Json::Members<Types>& Types::JsonMembers() {
  static const auto members = Platform::Json::Members<Types>(Platform::Json::Policy::DataMembers)
                                  .Field("int50pType", &Types::int50pType)
                                  .Field("int0pType", &Types::int0pType)
                                  .Field("fade0pType", &Types::fade0pType);
  return members;
}

// A parameter is a base and a graphNode; what they hold follows from the member types, not from
// this table.
const Platform::Json::Members<Param>& Param::JsonMembers() {
  static const auto members = Platform::Json::Members<Param>(Platform::Json::Policy::DataMembers)
                                  .Field("base", &Param::base)
                                  .Field("graphNode", &Param::graphNode);
  return members;
}

// Uses the same two keys as Param while staying a separate type, so a key added to one does not
// reach the other.
const Platform::Json::Members<Reds>& Reds::JsonMembers() {
  static const auto members = Platform::Json::Members<Reds>(Platform::Json::Policy::DataMembers)
                                  .Field("base", &Reds::base)
                                  .Field("graphNode", &Reds::graphNode);
  return members;
}

// One flat object holds the colour entries, the left and right coordinates, the direction and the
// fade. The coordinate keys use underscores and MyProperty starts with a capital, so no single
// naming rule could derive these keys from one another.
const Platform::Json::Members<Params>& Params::JsonMembers() {
  static const auto members = Platform::Json::Members<Params>(Platform::Json::Policy::DataMembers)
                                  .Field("reds", &Params::reds)
                                  .Field("oranges", &Params::oranges)
                                  .Field("yellows", &Params::yellows)
                                  .Field("greens", &Params::greens)
                                  .Field("cyans", &Params::cyans)
                                  .Field("blues", &Params::blues)
                                  .Field("purples", &Params::purples)
                                  .Field("magentas", &Params::magentas)
                                  .Field("left_x", &Params::left_x)
                                  .Field("left_y", &Params::left_y)
                                  .Field("right_x", &Params::right_x)
                                  .Field("right_y", &Params::right_y)
                                  .Field("direction", &Params::direction)
                                  .Field("fade", &Params::fade)
                                  .Field("MyProperty", &Params::MyProperty);
  return members;
}

// Wraps a single value, so in JSON a density is an object with a value key and not a bare number.
const Platform::Json::Members<Density>& Density::JsonMembers() {
  static const auto members = Platform::Json::Members<Density>(Platform::Json::Policy::DataMembers)
                                  .Field("value", &Density::value);
  return members;
}

// Gathers the keys of differing kinds of input in one type. The singular input here is a key
// inside this object, apart from the inputs key by which nodes refer to theirs.
const Platform::Json::Members<Inputs>& Inputs::JsonMembers() {
  static const auto members = Platform::Json::Members<Inputs>(Platform::Json::Policy::DataMembers)
                                  .Field("input", &Inputs::input)
                                  .Field("inputImage", &Inputs::inputImage)
                                  .Field("triangles", &Inputs::triangles)
                                  .Field("value", &Inputs::value)
                                  .Field("points", &Inputs::points)
                                  .Field("size", &Inputs::size)
                                  .Field("density", &Inputs::density);
  return members;
}

// A narrower type than Inputs, with value as its one key.
const Platform::Json::Members<Inputs2>& Inputs2::JsonMembers() {
  static const auto members = Platform::Json::Members<Inputs2>(Platform::Json::Policy::DataMembers)
                                  .Field("value", &Inputs2::value);
  return members;
}

// Unlike the other graph nodes, this one names a kernel and no inputs.
const Platform::Json::Members<Source>& Source::JsonMembers() {
  static const auto members = Platform::Json::Members<Source>(Platform::Json::Policy::DataMembers)
                                  .Field("kernel", &Source::kernel);
  return members;
}

// Sets the shape most nodes below repeat: a kernel and the inputs it is given.
const Platform::Json::Members<Size1>& Size1::JsonMembers() {
  static const auto members = Platform::Json::Members<Size1>(Platform::Json::Policy::DataMembers)
                                  .Field("kernel", &Size1::kernel)
                                  .Field("inputs", &Size1::inputs);
  return members;
}

// Keeps its own table despite the keys it shares with Size1, so it can gain a key without touching
// other nodes.
const Platform::Json::Members<Sobel>& Sobel::JsonMembers() {
  static const auto members = Platform::Json::Members<Sobel>(Platform::Json::Policy::DataMembers)
                                  .Field("kernel", &Sobel::kernel)
                                  .Field("inputs", &Sobel::inputs);
  return members;
}

// Both keys are read and written through this class's own members; nothing is inherited from a
// common node type here.
const Platform::Json::Members<VertexGenerator>& VertexGenerator::JsonMembers() {
  static const auto members = Platform::Json::Members<VertexGenerator>(Platform::Json::Policy::DataMembers)
                                  .Field("kernel", &VertexGenerator::kernel)
                                  .Field("inputs", &VertexGenerator::inputs);
  return members;
}

// Graph refers to a node by the key triangulation; that name appears there and not in the node's
// own table.
const Platform::Json::Members<Triangulation>& Triangulation::JsonMembers() {
  static const auto members = Platform::Json::Members<Triangulation>(Platform::Json::Policy::DataMembers)
                                  .Field("kernel", &Triangulation::kernel)
                                  .Field("inputs", &Triangulation::inputs);
  return members;
}

// The class name does not enter the JSON, as only the quoted keys do.
const Platform::Json::Members<Trinagles>& Trinagles::JsonMembers() {
  static const auto members = Platform::Json::Members<Trinagles>(Platform::Json::Policy::DataMembers)
                                  .Field("kernel", &Trinagles::kernel)
                                  .Field("inputs", &Trinagles::inputs);
  return members;
}

// Differs from MedianColor below by type alone; the two tables have equal keys, so the key in
// Graph tells such nodes apart.
const Platform::Json::Members<MedianColorCalculation>& MedianColorCalculation::JsonMembers() {
  static const auto members = Platform::Json::Members<MedianColorCalculation>(Platform::Json::Policy::DataMembers)
                                  .Field("kernel", &MedianColorCalculation::kernel)
                                  .Field("inputs", &MedianColorCalculation::inputs);
  return members;
}

// The kernel key comes first here as in the other nodes, but JSON objects are matched by key and
// not by position.
const Platform::Json::Members<MedianColor>& MedianColor::JsonMembers() {
  static const auto members = Platform::Json::Members<MedianColor>(Platform::Json::Policy::DataMembers)
                                  .Field("kernel", &MedianColor::kernel)
                                  .Field("inputs", &MedianColor::inputs);
  return members;
}

// Its second key is the singular input, where the nodes above have inputs; data written with the
// plural would not match this member.
const Platform::Json::Members<Triangle>& Triangle::JsonMembers() {
  static const auto members = Platform::Json::Members<Triangle>(Platform::Json::Policy::DataMembers)
                                  .Field("kernel", &Triangle::kernel)
                                  .Field("input", &Triangle::input);
  return members;
}

// Each node has a fixed key of its own instead of a place in an array, so a further node needs a
// new member and a new line here. The key trinagles must stay spelled as it is to match the data,
// and is distinct from the triangles key in Inputs. The key size also occurs in Inputs, but the
// tables are kept per class and do not clash.
const Platform::Json::Members<Graph>& Graph::JsonMembers() {
  static const auto members = Platform::Json::Members<Graph>(Platform::Json::Policy::DataMembers)
                                  .Field("source", &Graph::source)
                                  .Field("size", &Graph::size)
                                  .Field("sobel", &Graph::sobel)
                                  .Field("vertexGenerator", &Graph::vertexGenerator)
                                  .Field("triangulation", &Graph::triangulation)
                                  .Field("trinagles", &Graph::trinagles)
                                  .Field("medianColorCalculation", &Graph::medianColorCalculation)
                                  .Field("medianColor", &Graph::medianColor);
  return members;
}

// Joins the descriptive keys with the types, params and graph sections; creator_name is the one
// key here with an underscore.
const Platform::Json::Members<GraphData>& GraphData::JsonMembers() {
  static const auto members = Platform::Json::Members<GraphData>(Platform::Json::Policy::DataMembers)
                                  .Field("name", &GraphData::name)
                                  .Field("creator_name", &GraphData::creator_name)
                                  .Field("types", &GraphData::types)
                                  .Field("params", &GraphData::params)
                                  .Field("graph", &GraphData::graph);
  return members;
}

// The outermost object has just the key graph. GraphData has a graph key too, so the same name can
// occur at two depths with different meanings.
const Platform::Json::Members<RootObject>& RootObject::JsonMembers() {
  static const auto members = Platform::Json::Members<RootObject>(Platform::Json::Policy::DataMembers)
                                  .Field("graph", &RootObject::graph);
  return members;
}

}  // namespace LumivaPro::Models
