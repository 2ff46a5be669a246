// Registration of the obstacle components (the obstacle controller, platforms, their triggers
// and the runner's trigger sensor, enemies, bullets, guns) under the names content files use.
#pragma once

/// Registers ObstacleController, MovingPlatforme, TriggerMovingPlatforme,
/// TriggerMovingPlatformeHandler, EnemyIA, Bullet and Gunner. Safe to call more than once.
void RegisterObstacleTypes();
