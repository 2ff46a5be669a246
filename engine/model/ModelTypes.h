// The model module's registrations: the importers of model files and the model types.
#pragma once

namespace engine {

/// Registers the glTF importers (".glb", ".gltf") with the asset database and the model
/// types; once, however often it is called.
void RegisterModelTypes();

}  // namespace engine
