// Model: node paths, as clips and the built skeleton name them.
#include "engine/model/Model.h"

namespace engine {

std::string Model::PathOf(int index) const {
  std::string path;
  // Parents come first, so walking up ends; the bound guards against a damaged list.
  for (std::size_t steps = 0; index >= 0 && static_cast<std::size_t>(index) < nodes.size() && steps <= nodes.size();
       ++steps) {
    const ModelNode& n = nodes[static_cast<std::size_t>(index)];
    path = path.empty() ? n.name : n.name + "/" + path;
    index = n.parent;
  }
  return path;
}

}  // namespace engine
