// The persistent data folder as the application reports it.
#include "engine/core/Application.h"

#include "engine/platform/PersistentDataFolder.h"

namespace engine {

std::string Application::PersistentDataPath() { return PersistentDataFolder::Path(); }

}  // namespace engine
