// Base of the game components that read tuning: finds the game definition through the nearest
// CoreDefProvider on its own object or above it, and keeps it once found.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/def/CoreDef.h"

class CoreBehaviour : public engine::Component {
 public:
  /// The game definition of this component, or null. The first read that finds a provider
  /// caches the provider's definition, and later reads return it even if the component moves
  /// under another provider. Without a provider above, every read logs a warning and returns
  /// null. This accessor hides the type's name inside derived classes: spell it `::CoreDef`.
  ::CoreDef* CoreDef() const;

 private:
  mutable engine::Ref<::CoreDef> _coreDef;
};
