#pragma once
// Domains: regions of space that the particle library asks whether a point lies inside and for a
// random point. Births, emission shapes, random displacement and sinks all take one.
#include <memory>

#include "particles/papi_vector.h"

namespace PAPI {

class pDomain {
public:
    virtual bool contains(const pVec& x) const = 0;
    virtual pVec random_point() const = 0;
    virtual std::unique_ptr<pDomain> copy() const = 0;
    virtual ~pDomain() = default;
};

// One point: contains it exactly, generates it always.
class PDPoint final : public pDomain {
public:
    explicit PDPoint(const pVec& point) : p(point) {}
    bool contains(const pVec& x) const override;
    pVec random_point() const override;
    std::unique_ptr<pDomain> copy() const override;

    pVec p;
};

// A half-space bounded by a plane: inside is the side the normal points to, the plane included.
class PDPlane final : public pDomain {
public:
    PDPlane(const pVec& point, const pVec& normal);  // the normal is normalised here
    bool contains(const pVec& x) const override;
    pVec random_point() const override;  // the point the plane was built from
    std::unique_ptr<pDomain> copy() const override;

    pVec p, n;
    float D;  // -(p . n)
};

// An axis-aligned box, bounds included; the corners may be given in any order.
class PDBox final : public pDomain {
public:
    PDBox(const pVec& a, const pVec& b);
    bool contains(const pVec& x) const override;
    pVec random_point() const override;  // fractions drawn for z, then y, then x
    std::unique_ptr<pDomain> copy() const override;

    pVec minimum, maximum, extent;
};

// A spherical shell between two radii given in any order; throws PErrInvalidValue for a negative one.
// Random points are spread evenly in radius, not in volume.
class PDSphere final : public pDomain {
public:
    PDSphere(const pVec& centre, float radius_a, float radius_b = 0.0f);
    bool contains(const pVec& x) const override;
    pVec random_point() const override;
    std::unique_ptr<pDomain> copy() const override;

    pVec c;
    float outer, inner, outer2, inner2, thickness;
    bool thin;
};

}  // namespace PAPI
