#pragma once
// UiSnapshot: what the UI shows at one moment, as data a test, a bot or a trace reader can
// check without pixels: every active object under a root canvas with its scene path, its text,
// how opaque it is drawn and, for a button, whether a click would reach its onClick. The input
// script's `ui` command writes one into the trace ({"ev":"ui","objects":[...]}).

#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

struct UiObjectState {
  std::string path;  // UiPath: names from the scene root joined by '/'
  // The text of its graphic when that is a Text.
  std::optional<std::string> text;
  // The canvas groups' alphas on it and above it multiplied together (as drawn), times its
  // graphic's own colour alpha when it has one. The pressed or disabled tint of a button is
  // left out: `interactable` tells that state.
  float alpha = 1.0f;
  // Buttons only: Button::IsInteractable() (its own flag, its canvas groups, and live).
  std::optional<bool> interactable;
};

// Every object active in the hierarchy under an enabled root canvas, the canvas's own object
// included: the loaded scenes' roots in load and hierarchy order, then the persistent scene's,
// each tree parent-first. An object's graphic is its first enabled Graphic, the one its canvas
// draws.
std::vector<UiObjectState> SnapshotUi(World& world);

// The snapshot as a compact JSON array of {"path","text","alpha","interactable"} objects,
// leaving out the members an object does not have; alpha rounded to 3 decimals.
std::string UiSnapshotJson(const std::vector<UiObjectState>& objects);

}  // namespace engine
