// PrefabSpawner: the spawner that content uses, keeping one instance of a template referenced
// by its transform.
#pragma once

#include "engine/core/Transform.h"
#include "toolkit/pooling/GenericPrefabSpawner.h"

namespace TAMRIK::PellorToolkit::Pooling {

class PrefabSpawner final : public GenericPrefabSpawner<engine::Transform> {};

}  // namespace TAMRIK::PellorToolkit::Pooling
