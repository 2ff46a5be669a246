// The quaternion smoothing step: four scalar springs, one per component, kept on the unit
// sphere by normalising the result and keeping the velocity tangent to it.
#include "toolkit/math/MathUtils.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace TAMRIK::PellorToolkit {

using engine::Mathf;
using engine::Quat;

Quat MathUtils::SmoothDamp(Quat rot, Quat target, Quat& deriv, float time, float deltaTime) {
  if (deltaTime < Mathf::kEpsilon) return rot;

  // q and -q are the same rotation; chase the one on rot's side so the turn never exceeds
  // half a revolution.
  if (Quat::Dot(rot, target) <= 0) target = {-target.x, -target.y, -target.z, -target.w};

  const float inf = Mathf::kInfinity;
  Quat r{Mathf::SmoothDamp(rot.x, target.x, deriv.x, time, inf, deltaTime),
         Mathf::SmoothDamp(rot.y, target.y, deriv.y, time, inf, deltaTime),
         Mathf::SmoothDamp(rot.z, target.z, deriv.z, time, inf, deltaTime),
         Mathf::SmoothDamp(rot.w, target.w, deriv.w, time, inf, deltaTime)};

  const float length = std::sqrt(Quat::Dot(r, r));
  if (length > 0) r = {r.x / length, r.y / length, r.z / length, r.w / length};

  // The component springs know nothing of the unit sphere; drop the part of the velocity that
  // would pull the next step off it.
  const float rr = Quat::Dot(r, r);
  if (rr > 0) {
    const float s = Quat::Dot(deriv, r) / rr;
    deriv = {deriv.x - s * r.x, deriv.y - s * r.y, deriv.z - s * r.z, deriv.w - s * r.w};
  }
  return r;
}

Quat MathUtils::SmoothDamp(Quat rot, Quat target, Quat& deriv, float time) {
  return SmoothDamp(rot, target, deriv, time, engine::Time::DeltaTime());
}

}  // namespace TAMRIK::PellorToolkit
