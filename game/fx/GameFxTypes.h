// Registration of the visual-effect components under the names that content files use in
// "$type".
#pragma once

/// Registers "EffectFreeze" and "InfoSwitchMat". Safe to call more than once.
void RegisterGameFxTypes();
