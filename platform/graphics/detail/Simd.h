#pragma once

#include <optional>

namespace Platform::Graphics::detail {

// The instruction sets the vector kernels are compiled for, narrowest first. Baseline is what
// every build target runs (SSE2 on x86-64); the others are chosen at run time when the
// processor has them. Every level gives the same bytes: no fused multiply-adds, no estimated
// quotients or roots.
enum class SimdLevel { Baseline, Avx2, Avx512 };

// The widest level this processor runs.
SimdLevel SupportedSimdLevel();
// The level the kernels use: the supported one, or a lower one a test asked for.
SimdLevel ActiveSimdLevel();
// Caps the active level (none lifts the cap); for tests that run every compiled kernel. Not
// while a kernel runs.
void LimitSimdLevel(std::optional<SimdLevel> most);

}  // namespace Platform::Graphics::detail
