// Section names from the command line: edit distance for the nearest names, the checker's jobs
// of the named templates, and the first run started on one of them.
#include "SectionChoice.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/app/AppController.h"
#include "game/core/def/CoreDef.h"
#include "game/core/def/Section.h"
#include "game/core/run/CoreController.h"

namespace {

// Resolves section names to the checker's jobs and can arm the first run on one of them.
// ChooseSectionJobs looks each name up and, on a miss, puts the closest names from NearestNames,
// ranked by EditDistance, into the error. StartOnSection takes the section of its single job to
// RunStart::AddTo, which forces the level and adds a component that starts the run once it is
// warmed up. Failures come back as an empty list, false or null, with the reason in error.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  // One row is enough: after pass i, row[j] is the distance between the first i letters of a and
  // the first j of b. It starts as 0, 1, 2 and so on, the cost of building b from nothing.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, since the next column needs it as its diagonal. "cat"
      // against "Cut" ends at 1: c and t match, a is replaced.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::vector<std::string> NearestNames(const std::string& name, const std::vector<std::string>& candidates,
                                      std::size_t count) {
  std::vector<std::pair<std::size_t, std::size_t>> ranked;  // distance, candidate index
  for (std::size_t i = 0; i < candidates.size(); ++i) ranked.emplace_back(EditDistance(name, candidates[i]), i);
  // Stable, so ties keep candidate order: distances 2, 1, 2 give candidates 1, 0, 2.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < ranked.size() && out.size() < count; ++i) out.push_back(candidates[ranked[i].second]);
  return out;
}

std::vector<LevelChecker::Job> ChooseSectionJobs(const CoreController& core, const std::vector<std::string>& names,
                                                 std::string& error) {
  const std::vector<LevelChecker::Job> all = LevelChecker::SectionJobs(core);
  std::vector<std::string> known;
  for (const LevelChecker::Job& job : all) known.push_back(job.name);
  std::vector<LevelChecker::Job> chosen;
  for (const std::string& name : names) {
    // The match is exact, letter case included, though the ranking ignores case: "bridge" does not
    // find "Bridge", but the error lists it at distance 0.
    auto it = std::find_if(all.begin(), all.end(), [&](const LevelChecker::Job& j) { return j.name == name; });
    if (it == all.end()) {
      error = "no section template named \"" + name + "\"" +
              (known.empty() ? std::string(": the game definition has none")
                             : "; the nearest are " + Joined(NearestNames(name, known)));
      // One unknown name discards the jobs already chosen, so callers get the full list or
      // nothing.
      return {};
    }
    // Names A, B, A give the jobs A, B.
    if (std::none_of(chosen.begin(), chosen.end(), [&](const LevelChecker::Job& j) { return j.name == name; }))
      chosen.push_back(*it);
  }
  return chosen;
}

bool StartOnSection(engine::Scene& scene, const std::string& name, std::optional<int> difficulty, std::string& error) {
  std::vector<CoreController*> cores;
  scene.FindComponents(cores);
  if (cores.empty()) {
    error = "--section needs a CoreController in the game scene";
    return false;
  }
  // With a single name the list holds one job or is empty, and then error is already filled.
  const std::vector<LevelChecker::Job> jobs = ChooseSectionJobs(*cores.front(), {name}, error);
  if (jobs.empty()) return false;
  Section* section = jobs.front().section.Get();
  if (difficulty) {
    const ::CoreDef* def = cores.front()->CoreDef();
    // Compared by object, not by name: the section must be one of the definition's drawn sections.
    // Without a definition the difficulty is refused too.
    const bool drawn = def && std::any_of(def->sections.begin(), def->sections.end(),
                                          [&](const engine::Ref<Section>& s) { return s.Get() == section; });
    if (!drawn) {
      error = "--difficulty: \"" + name + "\" is a turn piece or the safe zone, which the level draw never picks";
      return false;
    }
    // The loaded template only: the file on disk keeps its own difficulty.
    section->difficulty = *difficulty;
    engine::Log::Info("Section " + name + " is drawn at difficulty " + std::to_string(*difficulty) +
                      " in this session");
  }
  engine::Log::Info("Starting on section " + name);
  return RunStart::AddTo(scene, jobs.front().section, error) != nullptr;
}

// An empty section, as a content reload passes, leaves the forced level alone and only adds the
// starter. Only the first AppController found is considered.
RunStart* RunStart::AddTo(engine::Scene& scene, engine::Ref<Section> section, std::string& error) {
  std::vector<AppController*> apps;
  scene.FindComponents(apps);
  CoreController* core = apps.empty() ? nullptr : apps.front()->coreGame.Get();
  if (!core) {
    error = "starting a run needs an AppController with a run in the game scene";
    return nullptr;
  }
  // The scene's own first warm-up, on its first frame, builds this level: one shot, as the
  // debug panel's list arms it.
  if (section) core->debugForcedLevel = {section};
  RunStart& start = scene.CreateGameObject("RunStart").AddComponent<RunStart>();
  start.app_ = apps.front();
  return &start;
}

// Waits, frame after frame, until the app, its run and a current state all exist. The first state
// seen settles it: done_ is set before the check, so Go is called at most once, and not at all if
// the run is already past warm-up.
void RunStart::OnFrame() {
  if (done_) return;
  AppController* app = app_.Get();
  CoreController* core = app ? app->coreGame.Get() : nullptr;
  const GameStateType* state = core ? core->GameStateMachine.CurrentState() : nullptr;
  if (!state) return;
  done_ = true;
  // Another player (the built-in one, a script) may have started it already.
  if (state == core->GS_WARMUP) app->Go();
}
