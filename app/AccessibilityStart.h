// What a run starts with for accessibility: the saved choices, the command line's on top, the
// phone's own "animations off" setting, the saved language, and --dev's report of labels
// that do not fit their box.
#pragma once

struct RunnerOptions;

/// Call once the data folder and the Android bridge are set, before the game scene loads.
void StartAccessibility(const RunnerOptions& options);
