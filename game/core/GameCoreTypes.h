// Registration of the core game's component and definition types under the names that
// content files use in "$type".
#pragma once

/// Registers CoreDef, CoreBehaviour, CoreDefProvider, Section, MoveZone and ScoreController.
/// Safe to call more than once.
void RegisterGameCoreTypes();
