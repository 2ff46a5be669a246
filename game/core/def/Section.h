// The component on the root of every section template: its difficulty for the level draw,
// its size, whether it is straight or a turn piece, and a turn piece's exit and turn zone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/def/MoveZone.h"

/// The kind of a section: a straight one or one of the two turn pieces.
enum class typeSection : int {
  norm = 0,
  right = 1,
  left = 2,
};

class Section : public engine::Component {
 public:
  /// The difficulty that the level draw matches against.
  int difficulty = 0;
  /// Length along the section's forward axis, in world units. On a placed straight section the
  /// level builder rounds it up to a whole number of ground tiles; the template keeps its value.
  /// Spelled so on purpose: the section templates store the field under this name.
  float lenght = 0;
  /// Width across the forward axis, in world units; places the exit of a turn piece.
  float width = 0;
  typeSection type = typeSection::norm;
  /// Optional exit marker of a turn piece: the next section starts at its world position.
  engine::Ref<engine::GameObject> endSection;
  /// The turn zone of a turn piece. Named like its type, so inside this class the type is
  /// spelled `::MoveZone`.
  engine::Ref<::MoveZone> MoveZone;

  /// Editor command: restarts the run on the next frame with a level made of the initial
  /// section, this section and the final section.
  void Test() { TestSection(*this); }
  /// Hands section to the playing scene's application controller as a one-shot level and asks
  /// for a restart. Does nothing without an application controller and its core controller.
  /// Defined with the app (game/app/SectionTestCommand.cpp), which it drives.
  static void TestSection(Section& section);

  template <class V>
  void Fields(V& v) {
    v("difficulty", difficulty);
    v("lenght", lenght);
    v("width", width);
    v("type", type);
    v("endSection", endSection);
    v("MoveZone", MoveZone);
  }
};
