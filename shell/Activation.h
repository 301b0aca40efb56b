#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LumivaPro {

enum class ActivationKind { Launch, File, Protocol };

// What a start of the program asks for: nothing (a launch), a local file, or a "lumivapro:"
// address. It travels from a second start to the first as text, so it is read strictly.
struct ActivationRequest {
  ActivationKind Kind = ActivationKind::Launch;
  // The file's absolute path, or the whole address.
  std::string Target;

  // From the program's arguments (options starting with "--" are skipped; the first other
  // argument counts): a path, relative to `workingFolder`, or a "file://" address of a local file
  // is a file; a "lumivapro:" address is a protocol activation. Nothing else is an activation.
  static std::optional<ActivationRequest> FromArguments(const std::vector<std::string>& arguments,
                                                        const std::filesystem::path& workingFolder);
  // One line of kind, one of target.
  std::string Serialize() const;
  // Empty for anything Serialize would not have made.
  static std::optional<ActivationRequest> Parse(std::string_view text);
  // The first "InputToken" value of a protocol address's query; empty when there is none.
  std::string InputToken() const;

  friend bool operator==(const ActivationRequest&, const ActivationRequest&) = default;
};

}  // namespace LumivaPro
