/*
 * Maps the sticker and text resources that template layers point to, and the replies that carry
 * them. Each reply takes the keys of Response and keeps its payload in a shared pointer under
 * "response", which is null until something is stored there. The reply's declared type decides
 * what can be kept: TextTemplate has a place for "meta_data" and StickerTemplateClass has none.
 */
#include "network/records/TextTemplate.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

const Members<StickerTemplateClass>& StickerTemplateClass::JsonMembers() {
  using S = StickerTemplateClass;
  static const auto members = Members<S>(Policy::ExplicitKeys)
                                  .Field("id", &S::id)
                                  .Field("url", &S::url)
                                  .Field("promotional_preview_url", &S::promotional_preview_url)
                                  .Field("preview_url", &S::preview_url)
                                  .Field("type", &S::type)
                                  .Field("keywords", &S::keywords)
                                  .Field("height", &S::height)
                                  .Field("width", &S::width)
                                  .Field("app", &S::app);
  return members;
}

const Members<TextTemplate>& TextTemplate::JsonMembers() {
  using T = TextTemplate;
  // The nine sticker keys are written out again, with "meta_data" as the tenth, instead of being
  // taken through Base. A key added to StickerTemplateClass must be added here too, or text
  // resources lack it. JsonMembers is static, so a call through StickerTemplateClass gives the
  // nine-key table even for a TextTemplate object.
  static const auto members = Members<T>(Policy::ExplicitKeys)
                                  .Field("id", &T::id)
                                  .Field("url", &T::url)
                                  .Field("promotional_preview_url", &T::promotional_preview_url)
                                  .Field("preview_url", &T::preview_url)
                                  .Field("type", &T::type)
                                  .Field("meta_data", &T::meta_data)
                                  .Field("keywords", &T::keywords)
                                  .Field("height", &T::height)
                                  .Field("width", &T::width)
                                  .Field("app", &T::app);
  return members;
}

const Members<TextTemplateResponse>& TextTemplateResponse::JsonMembers() {
  static const auto members = Members<TextTemplateResponse>(Policy::MemberName)
                                  .Base<Response>()
                                  .Field("response", &TextTemplateResponse::response);
  return members;
}

const Members<StickerTemplateResponse>& StickerTemplateResponse::JsonMembers() {
  static const auto members = Members<StickerTemplateResponse>(Policy::MemberName)
                                  .Base<Response>()
                                  .Field("response", &StickerTemplateResponse::response);
  return members;
}

}  // namespace LumivaPro::Network
