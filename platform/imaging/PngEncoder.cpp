#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/imaging/ImagingThreads.h"
#include "platform/imaging/PixelConversion.h"
#include "platform/imaging/PngCodec.h"
#include "platform/runtime/Exceptions.h"

// PNG written by hand rather than through libpng, so that the rows can be filtered and compressed
// in bands on several threads into the one zlib stream the format allows.
namespace Platform::Imaging::Detail {

namespace {

// Rows are compressed in bands of about this many filtered bytes, each band on its own and ended
// with a full flush (byte-aligned, no back-references across it), so bands compress in parallel
// and simply follow each other in the stream. The split depends on the image alone: the bytes
// written never depend on the number of threads.
constexpr std::size_t BandBytes = std::size_t{1} << 20;

// zlib level 4, its fastest with lazy matching, saves a camera's photo about four times faster
// than its default 6 in files within a tenth of that size, once rows are filtered; below it the
// files grow by a fifth.
constexpr int DefaultLevel = 4;

enum RowFilter : std::uint8_t { FilterNone = 0, FilterSub = 1, FilterUp = 2, FilterAverage = 3, FilterPaeth = 4 };

[[noreturn]] void ThrowNotWritten(const char* why) {
  throw Runtime::InvalidOperationException(std::string("The PNG image could not be written: ") + why + ".");
}

// Writes `type`'s filtered form of `row` (n bytes, `Bpp` bytes a pixel) to `out`; `prior` is the
// row above, zeros for the first.
template <std::size_t Bpp>
void FilterRow(RowFilter type, const std::uint8_t* row, const std::uint8_t* prior, std::uint8_t* out,
               std::size_t n) {
  switch (type) {
    case FilterNone:
      std::memcpy(out, row, n);
      return;
    case FilterSub:
      for (std::size_t i = 0; i < Bpp; ++i) out[i] = row[i];
      for (std::size_t i = Bpp; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - row[i - Bpp]);
      return;
    case FilterUp:
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
      return;
    case FilterAverage:
      for (std::size_t i = 0; i < Bpp; ++i) out[i] = static_cast<std::uint8_t>(row[i] - (prior[i] >> 1));
      for (std::size_t i = Bpp; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(row[i] - ((row[i - Bpp] + prior[i]) >> 1));
      return;
    case FilterPaeth:
      // With no left neighbour the predictor is the byte above.
      for (std::size_t i = 0; i < Bpp; ++i) out[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
      for (std::size_t i = Bpp; i < n; ++i) {
        const int a = row[i - Bpp], b = prior[i], c = prior[i - Bpp];
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        const int predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        out[i] = static_cast<std::uint8_t>(row[i] - predicted);
      }
      return;
  }
}

// The usual heuristic for choosing a row's filter: the smallest sum of the filtered bytes read as
// signed values, which tends to go with the most compressible row.
std::uint64_t Score(const std::uint8_t* filtered, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t v = filtered[i];
    sum += v < 128 ? v : 256 - v;
  }
  return sum;
}

// True when some pixel is not fully opaque.
bool HasTranslucentPixels(const ConstPixelView& pixels) {
  for (std::uint32_t y = 0; y < pixels.Height; ++y) {
    const std::uint8_t* row = pixels.Row(y);
    std::uint8_t all = 255;
    for (std::uint32_t x = 0; x < pixels.Width; ++x) all &= row[4 * x + 3];
    if (all != 255) return true;
  }
  return false;
}

class BandEncoder {
 public:
  // An opaque picture is stored without its alpha channel: a reader gives every pixel alpha 255
  // all the same, and a quarter less data compresses a quarter faster.
  BandEncoder(const BitmapFrame& frame, const EncoderOptions& options)
      : frame_(frame),
        alpha_(frame.AlphaMode != BitmapAlphaMode::Ignore && HasTranslucentPixels(frame.Pixels)),
        rowBytes_(std::size_t{frame.Pixels.Width} * (alpha_ ? 4 : 3)),
        level_(options.PngCompressionLevel.value_or(DefaultLevel)),
        adaptive_(!options.PngFilter || *options.PngFilter == PngFilter::Adaptive),
        fixed_(adaptive_ ? FilterNone : FixedFilter(*options.PngFilter)),
        rowsPerBand_(std::max<std::size_t>(1, BandBytes / (rowBytes_ + 1))),
        bandCount_((frame.Pixels.Height + rowsPerBand_ - 1) / rowsPerBand_) {}

  bool HasAlpha() const { return alpha_; }
  int Level() const { return level_; }
  std::size_t BandCount() const { return bandCount_; }

  struct Band {
    std::unique_ptr<std::uint8_t[]> Deflated;
    std::size_t DeflatedSize = 0;
    uLong Adler = 0;
    std::size_t FilteredSize = 0;
  };

  Band Encode(std::size_t index) const {
    const std::uint32_t first = static_cast<std::uint32_t>(index * rowsPerBand_);
    const std::uint32_t last = static_cast<std::uint32_t>(std::min<std::size_t>(first + rowsPerBand_, frame_.Pixels.Height));
    // Every byte is written before it is read: no need to clear fresh memory.
    const std::size_t filteredSize = (last - first) * (rowBytes_ + 1);
    std::unique_ptr<std::uint8_t[]> filtered(new std::uint8_t[filteredSize]);
    std::vector<std::uint8_t> rows(2 * rowBytes_, 0);
    std::uint8_t* prior = rows.data();
    std::uint8_t* current = prior + rowBytes_;
    if (first > 0) Convert(first - 1, prior);
    std::vector<std::uint8_t> trial(adaptive_ ? 5 * rowBytes_ : 0);
    std::uint8_t* out = filtered.get();
    for (std::uint32_t y = first; y < last; ++y, out += rowBytes_ + 1) {
      Convert(y, current);
      out[0] = adaptive_ ? Choose(current, prior, trial.data(), out + 1) : fixed_;
      if (!adaptive_) Filter(fixed_, current, prior, out + 1);
      std::swap(prior, current);
    }
    Band band;
    band.FilteredSize = filteredSize;
    band.Adler = adler32_z(adler32_z(0, nullptr, 0), filtered.get(), filteredSize);
    Deflate(filtered.get(), filteredSize, index + 1 == bandCount_, band);
    return band;
  }

 private:
  static RowFilter FixedFilter(PngFilter filter) {
    switch (filter) {
      case PngFilter::None: return FilterNone;
      case PngFilter::Sub: return FilterSub;
      case PngFilter::Up: return FilterUp;
      case PngFilter::Average: return FilterAverage;
      case PngFilter::Paeth: return FilterPaeth;
      case PngFilter::Adaptive: break;
    }
    return FilterNone;
  }

  void Convert(std::uint32_t y, std::uint8_t* row) const {
    const ConstPixelView& pixels = frame_.Pixels;
    if (alpha_)
      ToStraightRgba(pixels.Row(y), row, pixels.Width, frame_.PixelFormat, frame_.AlphaMode);
    else
      ToRgb(pixels.Row(y), row, pixels.Width, frame_.PixelFormat);
  }

  void Filter(RowFilter type, const std::uint8_t* row, const std::uint8_t* prior, std::uint8_t* out) const {
    if (alpha_)
      FilterRow<4>(type, row, prior, out, rowBytes_);
    else
      FilterRow<3>(type, row, prior, out, rowBytes_);
  }

  // Filters the row every way into `trial`, copies the best to `out` and names it; ties go to the
  // simpler filter.
  RowFilter Choose(const std::uint8_t* row, const std::uint8_t* prior, std::uint8_t* trial, std::uint8_t* out) const {
    RowFilter best = FilterNone;
    std::uint64_t bestScore = UINT64_MAX;
    for (RowFilter type : {FilterNone, FilterSub, FilterUp, FilterAverage, FilterPaeth}) {
      std::uint8_t* candidate = trial + type * rowBytes_;
      Filter(type, row, prior, candidate);
      const std::uint64_t score = Score(candidate, rowBytes_);
      if (score < bestScore) {
        bestScore = score;
        best = type;
      }
    }
    std::memcpy(out, trial + best * rowBytes_, rowBytes_);
    return best;
  }

  // Raw deflate of one band: ended by a full flush, or by the stream's last block for the last band.
  void Deflate(const std::uint8_t* filtered, std::size_t size, bool lastBand, Band& band) const {
    z_stream stream{};
    if (deflateInit2(&stream, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) ThrowNotWritten("out of memory");
    // The bound covers a finished stream; a full flush adds an empty stored block of 5 bytes.
    const std::size_t capacity = deflateBound(&stream, size) + 16;
    band.Deflated.reset(new (std::nothrow) std::uint8_t[capacity]);
    if (!band.Deflated) {
      deflateEnd(&stream);
      ThrowNotWritten("out of memory");
    }
    stream.next_in = const_cast<Bytef*>(filtered);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = band.Deflated.get();
    stream.avail_out = static_cast<uInt>(capacity);
    const int result = deflate(&stream, lastBand ? Z_FINISH : Z_FULL_FLUSH);
    const bool done = lastBand ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
    band.DeflatedSize = stream.total_out;
    deflateEnd(&stream);
    if (!done) ThrowNotWritten("the compressor failed");
  }

  const BitmapFrame& frame_;
  const bool alpha_;
  const std::size_t rowBytes_;
  const int level_;
  const bool adaptive_;
  const RowFilter fixed_;
  const std::size_t rowsPerBand_;
  const std::size_t bandCount_;
};

void PutUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                 static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  out.insert(out.end(), bytes, bytes + 4);
}

// One chunk whose data is the pieces one after the other.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              std::initializer_list<std::pair<const std::uint8_t*, std::size_t>> pieces) {
  std::size_t length = 0;
  for (const auto& piece : pieces) length += piece.second;
  PutUint32(out, static_cast<std::uint32_t>(length));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  for (const auto& [data, size] : pieces) out.insert(out.end(), data, data + size);
  PutUint32(out, static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), out.data() + typeAt, out.size() - typeAt)));
}

std::array<std::uint8_t, 4> BigEndian(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// The two bytes before a zlib stream: deflate with a 32 KiB window, the level band zlib itself
// would name, and the check bits.
std::array<std::uint8_t, 2> ZlibHeader(int level) {
  const unsigned levelBits = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  unsigned header = (0x78u << 8) | (levelBits << 6);
  header += 31 - header % 31;
  return {static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(header)};
}
}  // namespace

std::vector<std::uint8_t> EncodePng(const BitmapFrame& frame, const EncoderOptions& options) {
  const BandEncoder encoder(frame, options);
  std::vector<BandEncoder::Band> bands(encoder.BandCount());
  ImagingThreads::Run(bands.size(), [&](std::size_t i) { bands[i] = encoder.Encode(i); });

  uLong adler = adler32_z(0, nullptr, 0);
  std::size_t deflatedSize = 0;
  for (const auto& band : bands) {
    adler = adler32_combine(adler, band.Adler, static_cast<z_off_t>(band.FilteredSize));
    deflatedSize += band.DeflatedSize;
  }

  std::vector<std::uint8_t> out;
  out.reserve(deflatedSize + 12 * bands.size() + 128);
  static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), std::begin(signature), std::end(signature));

  std::array<std::uint8_t, 13> header{};
  std::memcpy(header.data(), BigEndian(frame.Pixels.Width).data(), 4);
  std::memcpy(header.data() + 4, BigEndian(frame.Pixels.Height).data(), 4);
  header[8] = 8;                             // bits a channel
  header[9] = encoder.HasAlpha() ? 6 : 2;    // RGBA or RGB; compression, filter and interlace stay 0
  PutChunk(out, "IHDR", {{header.data(), header.size()}});

  auto dots = [](double dpi) {
    return static_cast<std::uint32_t>(std::clamp(std::llround(dpi / MetresPerInch), 1LL, 0x7FFFFFFFLL));
  };
  std::array<std::uint8_t, 9> physical{};
  std::memcpy(physical.data(), BigEndian(dots(frame.DpiX)).data(), 4);
  std::memcpy(physical.data() + 4, BigEndian(dots(frame.DpiY)).data(), 4);
  physical[8] = 1;  // per metre
  PutChunk(out, "pHYs", {{physical.data(), physical.size()}});

  // One IDAT a band: the stream's header goes before the first, its checksum after the last.
  const auto zlibHeader = ZlibHeader(encoder.Level());
  const auto checksum = BigEndian(static_cast<std::uint32_t>(adler));
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const bool first = i == 0, last = i + 1 == bands.size();
    PutChunk(out, "IDAT",
             {{zlibHeader.data(), first ? zlibHeader.size() : 0},
              {bands[i].Deflated.get(), bands[i].DeflatedSize},
              {checksum.data(), last ? checksum.size() : 0}});
    bands[i].Deflated.reset();
  }
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace Platform::Imaging::Detail
