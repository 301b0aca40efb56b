#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/corvane/ImageWrappers.h"
#include "engine/corvane/KernelRegistry.h"

namespace Corvane {

// Runs a processing graph described in JSON (README.md) over the images it is given. Calls come
// from one thread at a time and are synchronous.
class SessionWrapper {
 public:
  SessionWrapper();
  ~SessionWrapper();
  SessionWrapper(const SessionWrapper&) = delete;
  SessionWrapper& operator=(const SessionWrapper&) = delete;

  // Checks everything before anything can run: JSON syntax and depth, known kernels, inputs that
  // name something, no cycle, and `size` equal to the text's length in UTF-16 code units. Each
  // failure is an ArgumentException naming the node, and the graph loaded before stays.
  void LoadGraph(std::string_view graphJsonContent, std::int64_t size);

  // Images are kept by name until replaced; a graph reads them when it runs.
  void SetImage(const std::string& nodeName, const ImageWrapperARGB& image);
  void SetImage(const std::string& nodeName, const ImageWrapper8& image);

  // "node->parameter" of the loaded graph; a text must be a number (invariant culture). An unknown
  // node or parameter, or a text that is not a number, is an ArgumentException.
  void SetKernel(std::string_view nodeParameter, std::int32_t value);
  void SetKernel(std::string_view nodeParameter, std::string_view value);

  // Computes `fetch` and what it needs, and keeps those outputs until the next run. With
  // `interrupt_flag` true nothing is computed (and nothing kept).
  void run(std::string_view fetch, bool interrupt_flag);

  // Copies of outputs of the last run; one that does not exist or was not computed, or is of
  // another kind, is an InvalidOperationException.
  std::vector<std::uint8_t> GetARGBBuffer(std::string_view nodeName) const;
  std::vector<float> GetPointFBuffer(std::string_view nodeName) const;
  std::vector<std::uint8_t> GetImage(std::string_view nodeName) const;

  // What LoadGraph's `size` is for a UTF-8 text.
  static std::int64_t Utf16Length(std::string_view text);

 private:
  struct Graph;
  const KernelData& Output(std::string_view nodeName, KernelData::Kind kind) const;
  void SetParameter(std::string_view nodeParameter, double value);

  std::unique_ptr<Graph> graph_;
  std::map<std::string, std::shared_ptr<const KernelData>, std::less<>> images_;
  std::map<std::string, std::shared_ptr<const KernelData>, std::less<>> outputs_;
};

}  // namespace Corvane
