// A replay of a session: what it was played on (format, build, content, seed, starting save and
// settings), each frame's time step and the player's input with the input pass it came before.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

/// One thing the player did, as the input layer took it. stamp is Input::FramesBegun() when it
/// happened: a queued touch or key is first applied by input pass stamp + 1, and a tap, a
/// start or a focus change happened just before that pass.
struct ReplayEvent {
  enum class Kind : std::uint8_t { Input = 1, Tap = 2, Start = 3, Focus = 4 };
  Kind kind = Kind::Input;
  std::int64_t stamp = 0;
  /// Kind::Input: the queued touch or key.
  engine::InputEvent input;
  /// Kind::Tap: the "/" path of the tapped interface object.
  std::string path;
  /// Kind::Focus: focus after the change.
  bool focused = true;

  bool operator==(const ReplayEvent& other) const;
};

struct Replay {
  /// The layout of the file; a build plays only its own.
  static constexpr std::uint32_t kFormatVersion = 1;

  std::uint32_t formatVersion = kFormatVersion;
  /// The build that recorded it ("1.0.0 branch@commit").
  std::string build;
  /// ContentHash of the content folder the run loaded.
  std::string contentHash;
  int seed = 0;
  /// The starting save and the settings that change play: "level", "save" (the saved record),
  /// "prefs" (the preferences' values), "screen" [w, h], "options" (what the command line set).
  nlohmann::ordered_json start = nlohmann::ordered_json::object();
  /// The unscaled seconds of each frame, in order.
  std::vector<float> frameSeconds;
  /// In the order they happened (stamps never decrease).
  std::vector<ReplayEvent> events;
};

/// The file's bytes: a magic line, the format version, the header as JSON, the frames and
/// events packed (about a byte a window frame), and a CRC-32 over all of it.
std::string EncodeReplay(const Replay& replay);

/// Reads a replay; false with the reason in error when it is not one, is of another format
/// version, or is damaged (its checksum, or a field that does not read): nothing half-read is
/// kept in out.
bool DecodeReplay(const std::string& bytes, Replay& out, std::string& error);

/// A hash of every file under folder (paths and bytes, in path order), 16 hex digits. Empty
/// when the folder cannot be read.
std::string ContentHash(const std::string& folder);
