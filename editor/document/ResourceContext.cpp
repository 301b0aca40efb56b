/*
 * Copies a resource record field by field, sharing what its pointers refer to. The list is written
 * by hand, so a field added to the class must be added here too, or copies will silently carry its
 * default. The Object base is built fresh, not copied from the other record.
 */
#include "editor/document/ResourceContext.h"

namespace Lumiva::EditorStartedContext::ResourceItems {

ResourceContext::ResourceContext(const ResourceContext& other)
    : Platform::Runtime::Object(),
      ItemVFile(other.ItemVFile),
      IsSvg(other.IsSvg),
      IsRecent(other.IsRecent),
      AdditionalInfo(other.AdditionalInfo),
      Stamp(other.Stamp),
      Resources(other.Resources),
      Text(other.Text),
      FontPath(other.FontPath),
      FontName(other.FontName),
      FileExt(other.FileExt),
      FontSize(other.FontSize),
      Type(other.Type),
      LayerItemTitle(other.LayerItemTitle),
      ResourceGroupId(other.ResourceGroupId),
      ResourceItemType(other.ResourceItemType),
      ResourceInitialSettings(other.ResourceInitialSettings),
      TemplateItem(other.TemplateItem),
      SvgPath(other.SvgPath),
      CollageFramePath(other.CollageFramePath),
      Coordinates(other.Coordinates),
      EffectVfile(other.EffectVfile) {}

}  // namespace Lumiva::EditorStartedContext::ResourceItems
