// Registration of the engine's own types and scene-callable methods.
#pragma once

namespace engine {

/// Registers engine component types by name and the methods scene listeners may call on
/// engine objects (GameObject.SetActive). Safe to call more than once.
void RegisterEngineTypes();

}  // namespace engine
