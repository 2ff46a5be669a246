// TextWrapper: one text written to every label below it, of both kinds, found once on the
// objects active at the first lookup, or taken from the lists the scene sets.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "toolkit/ui/TextWrapper.h"

using engine::GameObject;

namespace {

// Sets one stored field the way a loader would, through the component's Fields.
template <class T>
struct SetField {
  std::string name;
  T value;
  // Fields passes each stored field with its name. A field of type T lands here, because a plain
  // function is preferred over an equally good template, and the name selects the one to set.
  // Fields of other types go to the empty template below.
  void operator()(const char* field, T& target) {
    if (name == field) target = value;
  }
  template <class F>
  void operator()(const char*, F&) {}
};

// Builds the tree under an inactive root, so each test decides whether the wrapper's first lookup
// happens before or after activation.
struct Labels {
  explicit Labels(engine::Scene& scene) : root(scene.CreateGameObject("root")) {
    root.SetActive(false);
    basic = &Child("basic").AddComponent<engine::Text>();
    rich = &Child("rich").AddComponent<engine::RichText>();
    GameObject& hidden = Child("hidden");
    // This child is switched off by its own flag, so it stays inactive even after the root is
    // activated.
    hidden.SetActive(false);
    hiddenLabel = &hidden.AddComponent<engine::Text>();
    wrapper = &root.AddComponent<TextWrapper>();
  }
  GameObject& Child(const char* name) {
    GameObject& go = root.scene().CreateGameObject(name, &root.transform());
    go.AddComponent<engine::RectTransform>();
    return go;
  }

  GameObject& root;
  engine::Text* basic = nullptr;
  engine::RichText* rich = nullptr;
  engine::Text* hiddenLabel = nullptr;
  TextWrapper* wrapper = nullptr;
};

}  // namespace

TEST(TextWrapper, WritesToBothLabelKindsOnActiveObjects) {
  engine::Engine engine;
  Labels labels(engine.scene());
  labels.root.SetActive(true);
  labels.wrapper->SetText("<b>42</b>");
  EXPECT_EQ(labels.basic->text(), "<b>42</b>");
  EXPECT_EQ(labels.rich->text(), "<b>42</b>");
  EXPECT_EQ(labels.wrapper->text(), "<b>42</b>");
  // Asserted rather than expected, together with the next check: one entry in each list shows that
  // the two kinds were kept apart and the hidden label left out.
  ASSERT_EQ(labels.wrapper->uiTexts.size(), 1u) << "a rich-text label is not also a basic one";
  ASSERT_EQ(labels.wrapper->tmTexts.size(), 1u);
  EXPECT_EQ(labels.hiddenLabel->text(), "") << "labels on inactive objects are not found";

  // The label would be found now if a second lookup took place, so its text staying empty shows
  // that the lists from the first write are reused.
  labels.hiddenLabel->gameObject().SetActive(true);
  labels.wrapper->SetText("43");
  EXPECT_EQ(labels.hiddenLabel->text(), "") << "the lookup runs once";
}

TEST(TextWrapper, AFirstWriteWhileInactiveFindsNothingAndNeverLooksAgain) {
  engine::Engine engine;
  Labels labels(engine.scene());
  // This write uses up the single lookup while every label is inactive. Both lists stay empty, and
  // activating the root later does not fill them.
  labels.wrapper->SetText("early");
  labels.root.SetActive(true);
  labels.wrapper->SetText("late");
  EXPECT_EQ(labels.basic->text(), "");
  EXPECT_EQ(labels.rich->text(), "");
  // The wrapper keeps the text itself, so it reports the last value even with no label to show it.
  EXPECT_EQ(labels.wrapper->text(), "late");
}

TEST(TextWrapper, WithoutAutoFindItWritesTheListsItWasGivenAndSkipsDestroyedLabels) {
  engine::Engine engine;
  GameObject& go = engine.scene().CreateGameObject("wrapper");
  // Keeps the wrapper from starting before its lists and the autoFind switch are set.
  go.SetActive(false);
  // A label on the wrapper's own object is one a lookup would find. It is left out of the lists so
  // that its empty text proves no lookup ran.
  auto& own = go.AddComponent<engine::Text>();
  GameObject& elsewhere = engine.scene().CreateGameObject("elsewhere");
  auto& far = elsewhere.AddComponent<engine::Text>();
  GameObject& gone = engine.scene().CreateGameObject("gone");
  auto& goneLabel = gone.AddComponent<engine::RichText>();
  auto& wrapper = go.AddComponent<TextWrapper>();
  // The lists and the switch are scene settings: set them as a loader would.
  wrapper.uiTexts = {&far};
  wrapper.tmTexts = {&goneLabel};
  SetField<bool> noAutoFind{"autoFind", false};
  wrapper.Fields(noAutoFind);
  go.SetActive(true);
  // The label is destroyed after it was listed, so the wrapper holds a reference to a dead object
  // when it writes and has to pass over it.
  engine.scene().DestroyImmediate(gone);
  wrapper.SetText("x");
  EXPECT_EQ(far.text(), "x");
  EXPECT_EQ(own.text(), "") << "no lookup without autoFind";
}
