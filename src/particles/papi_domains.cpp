/*
 * Tells whether a point lies inside a region and picks random points of it. The constructors work
 * out the derived values once (plane offset, box extent, squared radii) and the queries only read
 * them, so a public field changed later does not update what was derived from it. Box and sphere
 * points consume shared random numbers, while points and planes return a fixed position and
 * consume none.
 */
#include "particles/papi_domains.h"

#include <algorithm>

#include "particles/papi_errors.h"
#include "particles/papi_random.h"

namespace PAPI {

bool PDPoint::contains(const pVec& x) const { return x == p; }
pVec PDPoint::random_point() const { return p; }
std::unique_ptr<pDomain> PDPoint::copy() const { return std::make_unique<PDPoint>(*this); }

PDPlane::PDPlane(const pVec& point, const pVec& normal) : p(point), n(normal * (1.0f / normal.length()))
{
    D = -p.dot(n);
}
// With p = (0, 2, 0) and n = (0, 1, 0), D is -2, so a point is inside when its y is at least 2.
bool PDPlane::contains(const pVec& x) const { return n.dot(x) >= -D; }
pVec PDPlane::random_point() const { return p; }
std::unique_ptr<pDomain> PDPlane::copy() const { return std::make_unique<PDPlane>(*this); }

PDBox::PDBox(const pVec& a, const pVec& b)
    : minimum(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
      maximum(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)),
      extent(maximum - minimum)
{
}

bool PDBox::contains(const pVec& x) const
{
    return x.x >= minimum.x && x.x <= maximum.x && x.y >= minimum.y && x.y <= maximum.y && x.z >= minimum.z &&
           x.z <= maximum.z;
}

pVec PDBox::random_point() const
{
    // Named draws keep the z, y, x order that seeded runs rely on.
    const float fz = pRandomFraction();
    const float fy = pRandomFraction();
    const float fx = pRandomFraction();
    return minimum + component_product(extent, pVec(fx, fy, fz));
}

std::unique_ptr<pDomain> PDBox::copy() const { return std::make_unique<PDBox>(*this); }

PDSphere::PDSphere(const pVec& centre, float radius_a, float radius_b)
    : c(centre), outer(std::max(radius_a, radius_b)), inner(std::min(radius_a, radius_b))
{
    // Testing the smaller radius is enough to catch a negative value in either argument.
    if (inner < 0.0f) throw PErrInvalidValue("Can't have negative radius.");
    outer2 = outer * outer;
    inner2 = inner * inner;
    thickness = outer - inner;
    thin = outer == inner;
}

bool PDSphere::contains(const pVec& x) const
{
    const float r2 = (x - c).length2();
    // Squared distances are compared with squared radii, which spares a square root.
    return r2 >= inner2 && r2 <= outer2;
}

pVec PDSphere::random_point() const
{
    pVec d;
    // A point of the cube kept only inside the ball, so the direction is uniform; the centre itself
    // has no direction and is drawn again.
    do {
        d.z = pRandomFraction() - 0.5f;
        d.y = pRandomFraction() - 0.5f;
        d.x = pRandomFraction() - 0.5f;
    } while (d.length2() > 0.25f || d.length2() <= 0.0f);
    const pVec u = d * (1.0f / d.length());
    if (thin) return c + u * outer;
    // Radii 3 and 1 give thickness 2, so a fraction of 0.25 lands 1.5 from the centre. A thin
    // shell returns earlier and draws one number fewer.
    return c + u * (inner + thickness * pRandomFraction());
}

std::unique_ptr<pDomain> PDSphere::copy() const { return std::make_unique<PDSphere>(*this); }

}  // namespace PAPI
