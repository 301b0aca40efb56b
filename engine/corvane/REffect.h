#pragma once

namespace Corvane {

// The effect kernels of effect-brush graphs, each "input" (a node giving an ARGB image) in and an
// ARGB image of the same size out (README.md):
//   "grayscale": each pixel's luma round(0.299 R + 0.587 G + 0.114 B), alpha kept;
//   "posterize": parameter `levels` (default 4, clamped to 2…256): each straight channel s becomes
//                round(round(s × (n − 1) / 255) × 255 / (n − 1)), alpha kept.
class REffect {
 public:
  // Registers them once however often, and from whichever threads, it is called.
  static void initKernel();
};

}  // namespace Corvane
