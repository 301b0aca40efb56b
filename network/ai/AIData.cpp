/*
 * Maps the AI service's JSON to its types: a reply adds a code and a nested data object to the
 * Response members, and that object holds the result's url and Metadata.
 */
#include "network/ai/AIData.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

const Members<AIApplyData>& AIApplyData::JsonMembers() {
  static const auto members =
      Members<AIApplyData>(Policy::MemberName).Field("url", &AIApplyData::url).Field("Metadata", &AIApplyData::Metadata);
  return members;
}

const Members<AIData>& AIData::JsonMembers() {
  static const auto members =
      Members<AIData>(Policy::MemberName).Base<Response>().Field("code", &AIData::code).Field("data", &AIData::data);
  return members;
}

}  // namespace LumivaPro::Network
