// The runner's reports from the field: crash and hang reports in the data folder's "reports",
// carrying the session's kept replay, the notice of one waiting at start, and the faults the
// tests force (RUNNER_TEST_FAULT).
#pragma once

class ReplaySession;

/// Installs the reports into the data folder and logs any report a previous session left.
void StartFieldReports(const ReplaySession& replay);
/// After every frame: feeds the hang watchdog (and, for tests, forces the fault asked for).
void FieldReportsFrameDone();
