// What ended a run: the kind of hazard the runner touched, told from the hazard object's name,
// with the localization key the game-over screen says it with and the name analytics logs.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

enum class DeathCause { Sweeper, Blade, Drop, Gate, Turret, Fall, Other };

/// "Sweeper", "Blade", "Drop", "Gate", "Turret", "Fall", "Other": the name analytics logs.
const char* DeathCauseName(DeathCause cause);
/// The game-over screen's text key, such as "death_cause_sweeper".
const char* DeathCauseKey(DeathCause cause);
/// The cause an object's name stands for ("Sweeper", "Blade (1)", "Bullet(Clone)", "FallZone"):
/// the kind's name starts it; Other when none does.
DeathCause DeathCauseOfName(const std::string& objectName);
/// The cause of touching hazard: the first of it and its parents (up to its section) whose name
/// tells a kind; a bullet is the turret's.
DeathCause DeathCauseOf(const engine::GameObject& hazard);
