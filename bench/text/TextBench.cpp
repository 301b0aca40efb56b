// Laying out a paragraph: broken into lines at a width, shaped and measured. One thread on both
// sides (threads:1); rates divide by real time.
//
// Anchor in the same run: raw Pango laying out the same text in the same font file (DejaVu Sans,
// 16 px, through a fontconfig set that holds only that file) at the same width. Both build a new
// layout per iteration over warm font caches, and both report the line count, so the two rows can
// be seen to do the same work.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>
#include <pango/pangoft2.h>

#include <filesystem>
#include <string>

#include "platform/text/FontCollection.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

using namespace Platform::Text;

namespace {

const std::filesystem::path kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kSize = 16;
constexpr float kWidth = 600;

// Some 1,700 characters of plain prose.
std::string Paragraph() {
  const char* sentences[] = {
      "The harbour was quiet before dawn, and the boats rocked gently against their moorings. ",
      "A painter set up her easel on the pier, mixing greys and pale blues for the early sky. ",
      "Gulls circled over the fish market while the first vans backed slowly towards the doors. ",
      "By seven the light had turned golden and the water threw it back in a thousand pieces. ",
      "She worked quickly, knowing the colours would change again within a quarter of an hour. ",
  };
  std::string text;
  for (int i = 0; i < 4; ++i)
    for (const char* sentence : sentences) text += sentence;
  return text;
}

void Report(benchmark::State& state, const std::string& text, int lines) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["lines"] = lines;
}

void TextLayoutOurs(benchmark::State& state) {
  const std::string text = Paragraph();
  const auto face = FontFace::FromFile(kFont);
  const auto format = TextFormat::Create(*face->Win32FamilyName(), FontCollection::FromFiles({&kFont, 1}),
                                         FontWeight::Normal, FontStyle::Normal, FontStretch::Normal, kSize, "en-us");
  int lines = 0;
  for (auto _ : state) {
    const auto layout = TextLayout::Create(text, format, kWidth, 10000);
    lines = static_cast<int>(layout->Metrics().lineCount);
  }
  Report(state, text, lines);
}
BENCHMARK(TextLayoutOurs)->Threads(1)->UseRealTime();

void TextLayoutRawPango(benchmark::State& state) {
  const std::string text = Paragraph();
  FcConfig* config = FcConfigCreate();
  FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(kFont.c_str()));
  PangoFontMap* fonts = pango_ft2_font_map_new();
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fonts), config);
  pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(fonts), 96, 96);
  PangoContext* context = pango_font_map_create_context(fonts);
  pango_context_set_language(context, pango_language_from_string("en-us"));
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  pango_font_description_set_absolute_size(font, kSize * PANGO_SCALE);
  int lines = 0;
  for (auto _ : state) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, static_cast<int>(kWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    lines = pango_layout_get_line_count(layout);
    benchmark::DoNotOptimize(logical);
    g_object_unref(layout);
  }
  pango_font_description_free(font);
  g_object_unref(context);
  g_object_unref(fonts);
  FcConfigDestroy(config);
  Report(state, text, lines);
}
BENCHMARK(TextLayoutRawPango)->Threads(1)->UseRealTime();

}  // namespace
