// Registration of the obstacle components (platforms, their triggers and the runner's trigger
// sensor, enemies, bullets, guns) under the names content files use in "$type".
#pragma once

/// Registers MovingPlatforme, TriggerMovingPlatforme, TriggerMovingPlatformeHandler, EnemyIA,
/// Bullet and Gunner. Safe to call more than once.
void RegisterObstacleTypes();
