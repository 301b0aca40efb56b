/*
 * Holds the key tables of two separate records: the reply around a full template document, and
 * Template, the short entry of template lists. The reply adds its one key to those of Response.
 */
#include "network/records/TemplateResponse.h"

#include "network/records/Template.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

const Members<TemplateResponse>& TemplateResponse::JsonMembers() {
  static const auto members =
      Members<TemplateResponse>(Policy::MemberName).Base<Response>().Field("response", &TemplateResponse::response);
  return members;
}

const Members<Template>& Template::JsonMembers() {
  // The last key has a getter and no setter, because its value is worked out from PreviewUrl: "p"
  // gives "p?r240x240".
  static const auto members = Members<Template>(Policy::ExplicitKeys)
                                  .Field("id", &Template::Id)
                                  .Field("preview_url", &Template::PreviewUrl)
                                  .Field("width", &Template::Width)
                                  .Field("height", &Template::Height)
                                  .ReadOnly("preview_url240x240", &Template::PreviewUrl240x240);
  return members;
}

}  // namespace LumivaPro::Network
