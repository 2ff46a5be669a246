// Death causes from hazard object names: the same names the level's templates give them.
#include "game/core/runner/DeathCause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/def/Section.h"
#include "game/core/obstacles/Bullet.h"

namespace {
struct CauseText {
  DeathCause cause;
  const char* name;
  const char* key;
  // The object name prefix the content gives this kind.
  const char* prefix;
};
constexpr CauseText kCauses[] = {
    {DeathCause::Sweeper, "Sweeper", "death_cause_sweeper", "Sweeper"},
    {DeathCause::Blade, "Blade", "death_cause_blade", "Blade"},
    {DeathCause::Drop, "Drop", "death_cause_drop", "Drop"},
    {DeathCause::Gate, "Gate", "death_cause_gate", "Gate"},
    {DeathCause::Turret, "Turret", "death_cause_turret", "Bullet"},
    {DeathCause::Fall, "Fall", "death_cause_fall", "Fall"},
    {DeathCause::Other, "Other", "death_cause_other", nullptr},
};
const CauseText& Of(DeathCause cause) { return kCauses[static_cast<int>(cause)]; }
}  // namespace

const char* DeathCauseName(DeathCause cause) { return Of(cause).name; }
const char* DeathCauseKey(DeathCause cause) { return Of(cause).key; }

DeathCause DeathCauseOfName(const std::string& objectName) {
  for (const CauseText& c : kCauses)
    if (c.prefix && objectName.rfind(c.prefix, 0) == 0) return c.cause;
  return DeathCause::Other;
}

DeathCause DeathCauseOf(const engine::GameObject& hazard) {
  if (hazard.GetComponent<Bullet>()) return DeathCause::Turret;
  for (const engine::Transform* t = &hazard.transform(); t; t = t->parent()) {
    // A section's own name ("Obstacle_03") says nothing of what stands in it.
    if (t->gameObject().GetComponent<::Section>()) break;
    const DeathCause cause = DeathCauseOfName(t->gameObject().Name());
    if (cause != DeathCause::Other) return cause;
  }
  return DeathCause::Other;
}
