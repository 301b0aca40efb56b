/*
 * Turns command-line arguments into an ActivationRequest and carries that request through a text
 * form and back. FromArguments classifies the first argument that is not an option, Serialize
 * writes the kind, a newline and the target, and Parse splits at that newline and checks the
 * target afresh instead of relying on the sender. Paths are normalised as text alone, so a missing
 * file is not noticed here.
 */
#include "shell/Activation.h"

#include <algorithm>

#include "platform/net/Uri.h"
#include "platform/runtime/Ascii.h"

namespace LumivaPro {

namespace {

constexpr std::string_view Scheme = "lumivapro:";

bool HasControl(std::string_view text) {
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
  // count as below 0x20.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::optional<std::string> LocalPathOf(std::string_view address) {
  auto uri = Platform::Net::Uri::TryCreate(address);
  if (!uri || uri->Scheme() != "file") return std::nullopt;
  auto host = uri->Host();
  if (!host.empty() && host != "localhost") return std::nullopt;
  // Decoded before the checks, so that an escaped %00 is caught as the NUL it becomes, which would
  // end the path early in a C call.
  auto path = Platform::Net::Uri::UnescapeDataString(uri->AbsolutePath());
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return std::nullopt;
  return std::filesystem::path(path).lexically_normal().string();
}

}  // namespace

std::optional<ActivationRequest> ActivationRequest::FromArguments(const std::vector<std::string>& arguments,
                                                                  const std::filesystem::path& workingFolder) {
  for (const auto& argument : arguments) {
    if (argument.rfind("--", 0) == 0) continue;
    if (argument.empty() || HasControl(argument)) return std::nullopt;
    // Tested before the path branch, which would take the address for a relative file name.
    if (Platform::Runtime::Ascii::StartsWithIgnoreCase(argument, Scheme)) return ActivationRequest{ActivationKind::Protocol, argument};
    if (Platform::Runtime::Ascii::StartsWithIgnoreCase(argument, "file:")) {
      auto path = LocalPathOf(argument);
      if (!path) return std::nullopt;
      return ActivationRequest{ActivationKind::File, *path};
    }
    std::filesystem::path path(argument);
    // With /home/u as the working folder, ../a.txt becomes /home/a.txt.
    if (path.is_relative()) path = workingFolder / path;
    return ActivationRequest{ActivationKind::File, path.lexically_normal().string()};
  }
  return ActivationRequest{};
}

std::string ActivationRequest::Serialize() const {
  switch (Kind) {
    case ActivationKind::Launch: return "launch\n";
    case ActivationKind::File: return "file\n" + Target;
    case ActivationKind::Protocol: return "protocol\n" + Target;
  }
  return {};
}

std::optional<ActivationRequest> ActivationRequest::Parse(std::string_view text) {
  auto newline = text.find('\n');
  if (newline == std::string_view::npos) return std::nullopt;
  auto kind = text.substr(0, newline);
  auto target = text.substr(newline + 1);
  // This also refuses a second newline, so the target stays one line.
  if (HasControl(target)) return std::nullopt;
  if (kind == "launch" && target.empty()) return ActivationRequest{};
  if (kind == "file" && !target.empty() && target.front() == '/')
    return ActivationRequest{ActivationKind::File, std::string(target)};
  if (kind == "protocol" && Platform::Runtime::Ascii::StartsWithIgnoreCase(target, Scheme))
    return ActivationRequest{ActivationKind::Protocol, std::string(target)};
  return std::nullopt;
}

std::string ActivationRequest::InputToken() const {
  if (Kind != ActivationKind::Protocol) return {};
  auto query = Target.find('?');
  if (query == std::string::npos) return {};
  auto end = Target.find('#', query);
  // For lumivapro:open?InputToken=ab#x the ? is at 14 and the # at 28, so 28 - 14 - 1 = 13
  // characters are kept: InputToken=ab.
  auto text = std::string_view(Target).substr(query + 1, end == std::string::npos ? std::string::npos : end - query - 1);
  for (const auto& [name, value] : Platform::Net::Uri::ParseQueryString(text))
    if (name == "InputToken") return value;
  return {};
}

}  // namespace LumivaPro
