#pragma once
// Helpers shared by the action sources; not part of the library's interface.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "particles/papi_actions.h"
#include "particles/papi_errors.h"
#include "particles/papi_particles.h"
#include "particles/papi_vector.h"

namespace PAPI {

// Actions that create or remove particles, or look at pairs, only make sense on a whole group.
inline void require_whole_group(const ParticleGroup& group, std::size_t first, std::size_t end)
{
    if (first != 0 || end < group.size()) throw PErrInternalError("Can only be done on whole list");
}

inline std::size_t range_end(const ParticleGroup& group, std::size_t end) { return std::min(end, group.size()); }

// The pull of an inverse-square-like attractor along d, with k = magnitude x dt:
// d k / (|d| (|d|^2 + epsilon)). Coincident points have no direction and pull nothing (with epsilon 0
// the formula would give 0 x infinity, a NaN that spreads through every later step).
inline bool pull_towards(const pVec& d, float k, float epsilon, float max_radius2, pVec& out)
{
    const float r2 = d.length2();
    if (max_radius2 < P_UNLIMITED_RADIUS2 && !(r2 < max_radius2)) return false;
    const float denominator = std::sqrt(r2) * (r2 + epsilon);
    if (!(denominator > 0.0f)) return false;
    out = d * (k / denominator);
    return true;
}

}  // namespace PAPI
