// Choosing section templates by name from the command line (--section, --check-sections NAME):
// a name that matches none is refused with the nearest names, and a run can start on one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/autoplay/LevelChecker.h"

class AppController;
class CoreController;
class Section;

/// The candidates nearest to name by edit distance (letter case ignored), closest first and in
/// candidate order among equals, at most count of them.
std::vector<std::string> NearestNames(const std::string& name, const std::vector<std::string>& candidates,
                                      std::size_t count = 3);

/// The checker's section jobs (drawn sections, turn pieces, safe zone) of the named templates,
/// in the order named, each once. Empty, with the reason in error, when a name matches none.
std::vector<LevelChecker::Job> ChooseSectionJobs(const CoreController& core, const std::vector<std::string>& names,
                                                 std::string& error);

/// Arms the scene's first run to be the named section template (refused, with the nearest names
/// in error, when none has that name) and to start straight; with a difficulty, the template is
/// drawn at that difficulty for the rest of the session (a drawn section only).
bool StartOnSection(engine::Scene& scene, const std::string& name, std::optional<int> difficulty, std::string& error);

/// Starts the session's first run once the scene has warmed one up behind the main menu: on the
/// chosen section template (initial section, it, final section) when one is set, and straight
/// into the run, as the debug panel's section list does.
class RunStart : public engine::Component {
 public:
  /// Adds the starter to the scene of its first app controller and arms the forced level;
  /// null, with the reason in error, without an app controller that has a run.
  static RunStart* AddTo(engine::Scene& scene, engine::Ref<Section> section, std::string& error);

 protected:
  void OnFrame() override;

 private:
  engine::Ref<AppController> app_;
  bool done_ = false;
};
