// Registration of the toolkit's component types under the names content files use, done by
// the program before any content is loaded.
#pragma once

namespace TAMRIK::PellorToolkit {

/// Registers every toolkit component type by name ("PoolsManager", "PooledObject",
/// "PrefabSpawner"). Safe to call more than once.
void RegisterToolkitTypes();

}  // namespace TAMRIK::PellorToolkit
