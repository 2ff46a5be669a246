// QuickTouch: a closed-form answer to whether two collision objects touch, for the pairs of
// spheres and boxes whose answer is clear, so that the narrow phase's iterative solver runs
// only for other shapes and for the cases too close to call.
#pragma once

class btCollisionObject;

namespace engine {

enum class TouchAnswer { Apart, Touching, Unsure };

/// Whether the two objects' shapes, as the collision library's convex test sees them (a box as
/// its inner box rounded by its margin, a sphere as its centre rounded by its radius), share
/// points. Unsure for shapes other than a sphere against a sphere or a box, and whenever the
/// gap or the overlap is within a small tolerance of zero: those go to the library's own test.
TouchAnswer QuickTouch(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace engine
