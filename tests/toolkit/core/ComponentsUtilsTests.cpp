// Fill-if-empty component lookups: a reference already set wins, and the variants differ on
// whether a reference to a destroyed component counts as set.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "toolkit/ComponentsUtils.h"

using engine::GameObject;
using engine::Ref;
using TAMRIK::PellorToolkit::ComponentsUtils;

namespace {

// Tries the component lookups on a small hierarchy in which the wanted type sits in a different
// place for each variant. A lookup starts from a component; the form that takes a reference keeps
// one that is already set, fills an empty one, and returns whether it ends up set. The variants
// part once the target is destroyed: the own-object one wants a live target, while the children
// and parent ones only ask whether the reference was set.
struct Part : engine::Component {};
struct Other : engine::Component {};

// parent <- self (Other) <- [hiddenChild (Part, inactive), child <- grandchild (Part)]
struct Tree {
  explicit Tree(engine::Scene& scene)
      : parent(scene.CreateGameObject("parent")),
        self(scene.CreateGameObject("self", &parent.transform())),
        hiddenChild(scene.CreateGameObject("hidden", &self.transform())),
        child(scene.CreateGameObject("child", &self.transform())),
        grandchild(scene.CreateGameObject("grandchild", &child.transform())) {
    // Part is above and below self but not on it, and Other is on self alone, so a lookup that
    // strays from its own place gives a visibly different result.
    parentPart = &parent.AddComponent<Part>();
    anchor = &self.AddComponent<Other>();
    // This object comes before child under self, so a search that ignored the inactive state would
    // return its Part first.
    hiddenChild.AddComponent<Part>();
    hiddenChild.SetActive(false);
    grandchildPart = &grandchild.AddComponent<Part>();
  }
  // Members are initialised in this order, whatever the initialiser list says, and each object
  // needs its parent to exist already. Moving a child above its parent would read an unbound
  // reference.
  GameObject& parent;
  GameObject& self;
  GameObject& hiddenChild;
  GameObject& child;
  GameObject& grandchild;
  Part* parentPart;
  Part* grandchildPart;
  Other* anchor;
};

}  // namespace

TEST(ComponentsUtils, OwnObjectLookupDoesNotLookAtChildrenOrParents) {
  engine::Engine engine;
  Tree tree(engine.scene());
  EXPECT_EQ(ComponentsUtils::GetRequiredComponent<Part>(*tree.anchor), nullptr);
  EXPECT_EQ(ComponentsUtils::GetRequiredComponent<Other>(*tree.anchor), tree.anchor);

  Ref<Part> none;
  EXPECT_FALSE(ComponentsUtils::GetRequiredComponent(*tree.anchor, none));
  EXPECT_FALSE(none.IsSet());
}

TEST(ComponentsUtils, ALiveReferenceSetInTheEditorWinsInEveryVariant) {
  engine::Engine engine;
  Tree tree(engine.scene());
  // Outside the tree, so no lookup from anchor could find these components; getting them back
  // means that the reference was kept.
  GameObject& elsewhere = engine.scene().CreateGameObject("elsewhere");
  Part& editorSet = elsewhere.AddComponent<Part>();
  Other& editorOther = elsewhere.AddComponent<Other>();

  Ref<Other> own = &editorOther;
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponent(*tree.anchor, own));
  EXPECT_EQ(own.Get(), &editorOther);
  Ref<Part> down = &editorSet;
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInChildren(*tree.anchor, down));
  EXPECT_EQ(down.Get(), &editorSet);
  Ref<Part> up = &editorSet;
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInParent(*tree.anchor, up));
  EXPECT_EQ(up.Get(), &editorSet);
}

TEST(ComponentsUtils, EmptyReferencesAreFilledFromTheRightPlace) {
  engine::Engine engine;
  Tree tree(engine.scene());

  Ref<Other> own;
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponent(*tree.anchor, own));
  EXPECT_EQ(own.Get(), tree.anchor);
  // Depth first over active objects only: the inactive child's Part is skipped.
  Ref<Part> down;
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInChildren(*tree.anchor, down));
  EXPECT_EQ(down.Get(), tree.grandchildPart);
  Ref<Part> up;
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInParent(*tree.anchor, up));
  EXPECT_EQ(up.Get(), tree.parentPart);

  Ref<Part> nothingBelow;
  // Only the inactive object's Part is left below self, so the failure shows that it is not used
  // even as a last resort.
  engine::DestroyImmediate(tree.grandchild);
  EXPECT_FALSE(ComponentsUtils::GetRequiredComponentInChildren(*tree.anchor, nothingBelow));
  EXPECT_FALSE(nothingBelow.IsSet());
}

TEST(ComponentsUtils, ADestroyedReferenceIsLookedUpAgainOnlyByTheOwnObjectVariant) {
  engine::Engine engine;
  Tree tree(engine.scene());
  GameObject& gone = engine.scene().CreateGameObject("gone");
  Ref<Other> own = &gone.AddComponent<Other>();
  Ref<Part> down = &gone.AddComponent<Part>();
  Ref<Part> up = down;
  // From here on the three references are false but still set, the state in which the variants
  // differ.
  engine::DestroyImmediate(gone);

  EXPECT_TRUE(ComponentsUtils::GetRequiredComponent(*tree.anchor, own));
  EXPECT_EQ(own.Get(), tree.anchor);
  // True does not promise a usable component here: the caller has to test the reference itself
  // before using it.
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInChildren(*tree.anchor, down));
  EXPECT_FALSE(down) << "kept, though its target is gone";
  EXPECT_TRUE(down.IsSet());
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInParent(*tree.anchor, up));
  EXPECT_FALSE(up);

  // Copying keeps the dead but set state. Self has no Part to replace it with, so the own-object
  // lookup fails and also empties the reference.
  Ref<Part> goneAndNoneHere = down;
  EXPECT_FALSE(ComponentsUtils::GetRequiredComponent(*tree.anchor, goneAndNoneHere));
  EXPECT_FALSE(goneAndNoneHere.IsSet());
}
