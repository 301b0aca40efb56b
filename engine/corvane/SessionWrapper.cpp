/*
 * Loads a JSON graph of kernels, binds images and parameter values to it, and runs the part that
 * one node depends on. LoadGraph builds and checks a new Graph on the side, orders its nodes so
 * that inputs come first, and swaps it in at the end. run walks back from the fetched node,
 * computes what is needed in that order and fills outputs_, from which the Get methods copy. A
 * graph must be loaded before parameters are set or run is called; images may be set earlier and
 * survive a reload.
 */
#include "engine/corvane/SessionWrapper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "platform/json/Document.h"
#include "platform/json/JsonException.h"
#include "platform/json/Utf8.h"
#include "platform/runtime/Exceptions.h"

namespace Corvane {
namespace {

using Platform::Json::Node;
using Platform::Runtime::ArgumentException;
using Platform::Runtime::InvalidOperationException;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Being noreturn, it lets callers use an optional right after the check that reports it empty.
[[noreturn]] void NodeError(std::string_view node, const std::string& what) {
  throw ArgumentException("Graph node " + Quoted(node) + ": " + what, "graphJsonContent");
}

// The kind tells which table the reference is looked up in: computed nodes or session images.
struct Input {
  InputKind kind = InputKind::Node;
  std::string reference;  // Node and Image inputs
};

// Once ReadNode returns, each input the kernel declares has an entry in inputs or parameters,
// given or filled in. The shared pointer keeps the kernel definition alive as long as the graph.
struct NodeSpec {
  std::string name;
  std::shared_ptr<const KernelDefinition> kernel;
  std::map<std::string, Input, std::less<>> inputs;
  std::map<std::string, double, std::less<>> parameters;
};

double ParameterValue(std::string_view node, std::string_view input, const Node& value) {
  if (value.GetKind() != Node::Kind::Object) NodeError(node, "its parameter " + Quoted(input) + " is not {\"value\": number}.");
  const std::optional<Node> number = value.Find("value");
  if (!number || (number->GetKind() != Node::Kind::Integer && number->GetKind() != Node::Kind::Float))
    NodeError(node, "its parameter " + Quoted(input) + " has no number \"value\".");
  return number->GetDouble();
}

NodeSpec ReadNode(std::string_view name, const Node& node) {
  if (node.GetKind() != Node::Kind::Object) NodeError(name, "it is not an object.");
  NodeSpec spec;
  spec.name = std::string(name);
  const std::optional<Node> kernel = node.Find("kernel");
  if (!kernel || kernel->GetKind() != Node::Kind::String) NodeError(name, "it names no kernel.");
  // Resolved once, at load: the kernel has to be registered before the graph that names it is
  // loaded.
  spec.kernel = KernelRegistry::Find(kernel->GetString());
  if (!spec.kernel) NodeError(name, "its kernel " + Quoted(kernel->GetString()) + " is unknown.");
  const std::optional<Node> inputs = node.Find("inputs");
  if (inputs && inputs->GetKind() != Node::Kind::Object) NodeError(name, "its inputs are not an object.");
  const std::size_t given = inputs ? inputs->MemberCount() : 0;
  for (std::size_t i = 0; i < given; ++i) {
    const auto [key, value] = inputs->MemberAt(i);
    // The kernel's declaration, not the JSON value, decides how an entry is read, so a number
    // given for a Node input is an error rather than a parameter.
    const auto declared = std::find_if(spec.kernel->inputs.begin(), spec.kernel->inputs.end(),
                                       [&](const KernelInput& input) { return input.name == key; });
    if (declared == spec.kernel->inputs.end())
      NodeError(name, "its kernel " + Quoted(kernel->GetString()) + " takes no input " + Quoted(key) + ".");
    if (declared->kind == InputKind::Parameter) {
      spec.parameters[std::string(key)] = ParameterValue(name, key, value);
    } else {
      if (value.GetKind() != Node::Kind::String) NodeError(name, "its input " + Quoted(key) + " is not a name.");
      spec.inputs[std::string(key)] = Input{declared->kind, value.GetString()};
    }
  }
  // Second pass, for what the graph left out. try_emplace leaves given values alone, so a
  // "vertexGenerator" node without "density" gets 15 while one that sets it keeps its own.
  for (const KernelInput& input : spec.kernel->inputs) {
    switch (input.kind) {
      case InputKind::Parameter:
        spec.parameters.try_emplace(input.name, input.defaultValue);
        break;
      case InputKind::Image:
        // An image left out is the one given under the node's own name.
        spec.inputs.try_emplace(input.name, Input{InputKind::Image, spec.name});
        break;
      case InputKind::Node:
        if (!spec.inputs.contains(input.name)) NodeError(name, "its input " + Quoted(input.name) + " is missing.");
        break;
    }
  }
  return spec;
}

// Splits at the first arrow: "a->b->c" gives "a" and "b->c". Without an arrow the parameter part
// is empty. Both views point into the argument and live no longer than its text.
std::pair<std::string_view, std::string_view> SplitParameter(std::string_view nodeParameter) {
  const std::size_t arrow = nodeParameter.find("->");
  if (arrow == std::string_view::npos) return {nodeParameter, {}};
  return {nodeParameter.substr(0, arrow), nodeParameter.substr(arrow + 2)};
}

// One node's view of the running session. It holds references only, so it must not outlive the
// compute call it is made for.
class Arguments final : public KernelArguments {
 public:
  Arguments(const NodeSpec& node, const std::map<std::string, std::shared_ptr<const KernelData>, std::less<>>& computed,
            const std::map<std::string, std::shared_ptr<const KernelData>, std::less<>>& images)
      : node_(node), computed_(computed), images_(images) {}

  const std::shared_ptr<const KernelData>& Input(std::string_view name) const override {
    const auto input = node_.inputs.find(name);
    if (input == node_.inputs.end())
      throw InvalidOperationException("Node " + Quoted(node_.name) + " has no input " + Quoted(name) + ".");
    // Looked up at run time, because images may be set after the graph is loaded. A missing one
    // raises only when a kernel asks for it.
    if (input->second.kind == InputKind::Image) {
      const auto image = images_.find(input->second.reference);
      if (image == images_.end())
        throw InvalidOperationException("Node " + Quoted(node_.name) + " needs the image " +
                                        Quoted(input->second.reference) + ", which was not given.");
      return image->second;
    }
    // Needs no end check: run computes in graph order and includes each node that a needed node
    // reads, so the entry is already there.
    return computed_.find(input->second.reference)->second;
  }

  double Parameter(std::string_view name) const override {
    const auto parameter = node_.parameters.find(name);
    if (parameter == node_.parameters.end())
      throw InvalidOperationException("Node " + Quoted(node_.name) + " has no parameter " + Quoted(name) + ".");
    return parameter->second;
  }

  const std::string& NodeName() const override { return node_.name; }

 private:
  const NodeSpec& node_;
  const std::map<std::string, std::shared_ptr<const KernelData>, std::less<>>& computed_;
  const std::map<std::string, std::shared_ptr<const KernelData>, std::less<>>& images_;
};

}  // namespace

// order points into nodes. Map elements keep their addresses, and moving the owning pointer does
// not move the map, so the pointers hold for the graph's life, and a parameter changed in nodes is
// seen through order.
struct SessionWrapper::Graph {
  std::map<std::string, NodeSpec, std::less<>> nodes;
  std::vector<const NodeSpec*> order;  // every node after the nodes it reads
};

// Both are defined below Graph, since a unique_ptr needs the complete type to delete it.
SessionWrapper::SessionWrapper() = default;
SessionWrapper::~SessionWrapper() = default;

// A four-byte UTF-8 sequence is a surrogate pair in UTF-16 and counts 2, any other counts 1:
// characters of 1, 2 and 4 bytes make 7 bytes but 4 units. Advancing by at least 1 keeps the loop
// moving if a length of 0 comes back.
std::int64_t SessionWrapper::Utf16Length(std::string_view text) {
  std::int64_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Platform::Json::Utf8SequenceLength(text, i);
    units += length == 4 ? 2 : 1;
    i += std::max<std::size_t>(1, length);
  }
  return units;
}

void SessionWrapper::LoadGraph(std::string_view graphJsonContent, std::int64_t size) {
  // Compared in UTF-16 units, so a byte count matches only while the text is pure ASCII.
  if (size != Utf16Length(graphJsonContent))
    throw ArgumentException("The graph's size " + std::to_string(size) + " is not its length in UTF-16 code units (" +
                                std::to_string(Utf16Length(graphJsonContent)) + ").",
                            "size");
  std::optional<Platform::Json::Document> document;
  try {
    document = Platform::Json::Document::Parse(graphJsonContent);
  } catch (const Platform::Json::JsonException& e) {
    throw ArgumentException(std::string("The graph is not valid JSON: ") + e.what(), "graphJsonContent");
  }
  if (document->IsEmpty() || document->Root().GetKind() != Node::Kind::Object)
    throw ArgumentException("The graph is not a JSON object.", "graphJsonContent");
  const Node root = document->Root();
  // These members are optional; only one that is present with the wrong type is refused.
  for (const char* text : {"name", "creator_name"})
    if (auto member = root.Find(text); member && member->GetKind() != Node::Kind::String)
      throw ArgumentException(std::string("The graph's \"") + text + "\" is not a text.", "graphJsonContent");
  for (const char* object : {"types", "params"})
    if (auto member = root.Find(object); member && member->GetKind() != Node::Kind::Object)
      throw ArgumentException(std::string("The graph's \"") + object + "\" is not an object.", "graphJsonContent");
  const std::optional<Node> nodes = root.Find("graph");
  if (!nodes || nodes->GetKind() != Node::Kind::Object || nodes->MemberCount() == 0)
    throw ArgumentException("The graph has no \"graph\" object of nodes.", "graphJsonContent");

  // Built aside: an exception from any check below leaves the previous graph and its outputs in
  // place.
  auto graph = std::make_unique<Graph>();
  for (std::size_t i = 0; i < nodes->MemberCount(); ++i) {
    const auto [name, node] = nodes->MemberAt(i);
    graph->nodes.insert_or_assign(std::string(name), ReadNode(name, node));
  }
  // Every node input names a node; then Kahn's order, whose leftovers hold the cycles.
  std::map<std::string_view, std::size_t> waiting;
  // The inputs turned round: for each node, the nodes that read it. The keys are views of strings
  // held by the graph, which outlives these maps.
  std::map<std::string_view, std::vector<const NodeSpec*>> readers;
  for (const auto& [name, spec] : graph->nodes) {
    std::size_t count = 0;
    for (const auto& [inputName, input] : spec.inputs) {
      if (input.kind != InputKind::Node) continue;
      if (!graph->nodes.contains(input.reference))
        NodeError(name, "its input " + Quoted(inputName) + " names " + Quoted(input.reference) + ", which is no node.");
      // A node that reads the same node through two inputs is listed twice and counted twice, so
      // its count still comes down to 0.
      readers[input.reference].push_back(&spec);
      ++count;
    }
    waiting[name] = count;
  }
  std::vector<const NodeSpec*> ready;
  for (const auto& [name, spec] : graph->nodes)
    if (waiting[name] == 0) ready.push_back(&spec);
  while (!ready.empty()) {
    const NodeSpec* spec = ready.back();
    ready.pop_back();
    graph->order.push_back(spec);
    // If c reads b and b reads a, only a starts ready; finishing a releases b, and finishing b
    // releases c. A node without readers simply gets an empty list here.
    for (const NodeSpec* reader : readers[spec->name])
      if (--waiting[reader->name] == 0) ready.push_back(reader);
  }
  // Leftover nodes lie on a cycle or merely depend on one, so naming just any of them could
  // mislead.
  if (graph->order.size() != graph->nodes.size()) {
    // Walk back along unfinished inputs until a node repeats: that node lies on a cycle.
    const NodeSpec* at = nullptr;
    for (const auto& [name, spec] : graph->nodes)
      if (waiting[name] > 0) at = &spec;
    std::set<const NodeSpec*> seen;
    // An unfinished node has at least one unfinished input, so the walk cannot run dry. If c reads
    // b while a and b read each other, it goes c, b, a and back to b, which is the node reported.
    while (at && seen.insert(at).second) {
      const NodeSpec* next = nullptr;
      for (const auto& [inputName, input] : at->inputs)
        if (input.kind == InputKind::Node && waiting[input.reference] > 0) next = &graph->nodes.find(input.reference)->second;
      at = next;
    }
    NodeError(at ? at->name : std::string(), "its inputs form a cycle.");
  }
  // Entries are only checked, not stored: one that names a target must point at an existing node
  // and parameter, and one without a target is skipped.
  if (const std::optional<Node> params = root.Find("params")) {
    for (std::size_t i = 0; i < params->MemberCount(); ++i) {
      const auto [key, value] = params->MemberAt(i);
      std::optional<Node> target;
      if (value.GetKind() == Node::Kind::String) target = value;
      else if (value.GetKind() == Node::Kind::Object) target = value.Find("graphNode");
      if (!target || target->GetKind() != Node::Kind::String || target->GetString().empty()) continue;
      const auto [node, parameter] = SplitParameter(target->GetString());
      const auto found = graph->nodes.find(node);
      if (found == graph->nodes.end() || !found->second.parameters.contains(parameter))
        NodeError(node, "the parameter " + Quoted(key) + " points at " + Quoted(target->GetString()) +
                            ", which the graph does not have.");
    }
  }
  // Old outputs belong to the graph being replaced, so they go with it; images_ is left as it is.
  graph_ = std::move(graph);
  outputs_.clear();
}

// Shares the wrapper's picture instead of copying pixels. The name is not checked against the
// graph, so the call works before LoadGraph; setting it again replaces the picture for the next
// run.
void SessionWrapper::SetImage(const std::string& nodeName, const ImageWrapperARGB& image) { images_[nodeName] = image.Data(); }

void SessionWrapper::SetImage(const std::string& nodeName, const ImageWrapper8& image) { images_[nodeName] = image.Data(); }

// Writes into the loaded graph: the value holds for later runs until the next LoadGraph, and
// outputs already computed do not change.
void SessionWrapper::SetParameter(std::string_view nodeParameter, double value) {
  if (!graph_) throw InvalidOperationException("No graph is loaded.");
  const auto [node, parameter] = SplitParameter(nodeParameter);
  const auto found = graph_->nodes.find(node);
  if (found == graph_->nodes.end())
    throw ArgumentException("The graph has no node " + Quoted(node) + ".", "nodeName");
  const auto slot = found->second.parameters.find(parameter);
  if (slot == found->second.parameters.end())
    throw ArgumentException("Graph node " + Quoted(node) + " has no parameter " + Quoted(parameter) + ".", "nodeName");
  slot->second = value;
}

// A double holds any 32-bit integer exactly.
void SessionWrapper::SetKernel(std::string_view nodeParameter, std::int32_t value) { SetParameter(nodeParameter, value); }

void SessionWrapper::SetKernel(std::string_view nodeParameter, std::string_view value) {
  std::string_view text = value;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars takes no leading plus, so one is dropped here. "+-5" keeps its plus and is refused
  // below, as is a lone "+".
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be consumed, so "12px" fails, and "inf" or "nan", which from_chars does
  // accept, fail the finite test.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
    throw ArgumentException("The value " + Quoted(value) + " for " + Quoted(nodeParameter) + " is not a number.", "value");
  SetParameter(nodeParameter, number);
}

void SessionWrapper::run(std::string_view fetch, bool interrupt_flag) {
  if (!graph_) throw InvalidOperationException("No graph is loaded.");
  // Cleared before anything else can stop the run, so an interrupted or failed run never leaves
  // the results of an earlier one. The flag is passed by value and looked at once, before any
  // kernel runs.
  outputs_.clear();
  if (interrupt_flag) return;
  const auto target = graph_->nodes.find(fetch);
  if (target == graph_->nodes.end()) throw ArgumentException("The graph has no node " + Quoted(fetch) + ".", "fetches");
  // Collects the target and everything it reads, directly or through other nodes. insert reports
  // whether a name is new, so a node shared by several readers is visited once.
  std::set<std::string_view> needed{target->first};
  std::vector<const NodeSpec*> pending{&target->second};
  while (!pending.empty()) {
    const NodeSpec* spec = pending.back();
    pending.pop_back();
    for (const auto& [inputName, input] : spec->inputs)
      if (input.kind == InputKind::Node && needed.insert(input.reference).second)
        pending.push_back(&graph_->nodes.find(input.reference)->second);
  }
  std::map<std::string, std::shared_ptr<const KernelData>, std::less<>> computed;
  // Filtering the full order keeps it valid: a needed node's inputs are needed too and come
  // earlier.
  for (const NodeSpec* spec : graph_->order) {
    if (!needed.contains(spec->name)) continue;
    std::shared_ptr<const KernelData> output = spec->kernel->compute(Arguments(*spec, computed, images_));
    if (!output) throw InvalidOperationException("Graph node " + Quoted(spec->name) + " computed nothing.");
    // A kernel may hand its input on, so two entries can share one KernelData.
    computed.emplace(spec->name, std::move(output));
  }
  // Intermediate nodes are kept as well, so any node the target depends on can be read after the
  // run, not just the target.
  outputs_ = std::move(computed);
}

// The reference lasts until the next run or LoadGraph clears outputs_, which is why the public
// getters return copies.
const KernelData& SessionWrapper::Output(std::string_view nodeName, KernelData::Kind kind) const {
  const auto found = outputs_.find(nodeName);
  if (found == outputs_.end())
    throw InvalidOperationException("The last run computed no output " + Quoted(nodeName) + ".");
  if (found->second->kind != kind)
    throw InvalidOperationException("The output " + Quoted(nodeName) + " is not of the kind asked for.");
  return *found->second;
}

std::vector<std::uint8_t> SessionWrapper::GetARGBBuffer(std::string_view nodeName) const {
  return Output(nodeName, KernelData::Kind::ARGB).bytes;
}

std::vector<float> SessionWrapper::GetPointFBuffer(std::string_view nodeName) const {
  return Output(nodeName, KernelData::Kind::PointF).floats;
}

// Only 4-byte BGRA images come out here; an Image8 output raises, as its kind differs.
std::vector<std::uint8_t> SessionWrapper::GetImage(std::string_view nodeName) const {
  return Output(nodeName, KernelData::Kind::ImageARGB).bytes;
}

}  // namespace Corvane
