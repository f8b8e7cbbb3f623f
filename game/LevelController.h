#pragma once
// LevelController: loads level templates ("Levels/<n>") as its own child, one at a time, and
// holds the palette the level pieces colour themselves from. A missing template falls back ten
// levels per step, so a player past the last template cycles through the last ten; the step is
// worked out from the template numbers that exist, so a stored level of two billion costs no
// more than level 40. A level with no template ten back from it (a negative stored level, a
// gap in the first ten) plays template 0, or the first that loads, after one error line.

#include "game/LevelMission.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Material;
}

namespace Qivo {

class LevelController : public engine::Component {
 public:
  // Where templates come from: the packaged "Levels/<n>" resources unless a test sets its own.
  // Returns nothing for a level without a (usable) template.
  using TemplateSource = std::function<std::optional<engine::Template>(int levelId)>;
  // The numbers that have a template (any order); every number the source can load is among
  // them, so the ten-back rule never asks the source about the numbers in between.
  using TemplateNumbers = std::function<std::vector<int>()>;

  // The instance of the level now loaded (a child of this object); empty between levels.
  engine::Ref<LevelMission> lv;
  // The palette level pieces take their colours from; never empty in a real scene.
  std::vector<std::shared_ptr<engine::Material>> ColorMaterials;

  void SetTemplateSource(TemplateSource source, TemplateNumbers numbers) {
    source_ = std::move(source);
    numbers_ = std::move(numbers);
  }
  // The source controllers without their own use; the game's content installs the packaged
  // templates here.
  static void SetDefaultTemplateSource(TemplateSource source, TemplateNumbers numbers);

  // Destroys the loaded level and instantiates template `levelId` (or the largest
  // levelId - 10k that loads; failing that template 0 or the first that loads), logging the
  // load once and moving the knife and the camera to its start height.
  void LoadLevel(int levelId);
  // Destroys the loaded level, if any, and forgets it.
  void Reset();
  // Reloads the current level; the shop calls it when the player picks another knife.
  void ChangeAvatar(int collectionId);
  // The template actually instantiated by the last LoadLevel, -1 when none was found.
  int loadedTemplate() const { return loadedTemplate_; }

  void Start() override;
  void OnDestroy() override;

 private:
  struct Found {
    engine::Template value;
    int number = -1;
  };
  std::optional<engine::Template> FindTemplate(int levelId) const;
  // The existing template numbers, ascending, without duplicates or negatives.
  std::vector<int> TemplateNumbersSorted() const;
  // The first of `numbers` (in that order) whose template loads.
  template <typename It>
  std::optional<Found> FirstThatLoads(It first, It last) const;

  TemplateSource source_;
  TemplateNumbers numbers_;
  // The instantiated root, kept apart from `lv` so a template without a LevelMission is still
  // destroyed with the next load.
  engine::Ref<engine::GameObject> levelRoot_;
  int loadedTemplate_ = -1;
  engine::EventToken shopSubscription_ = 0;
};

}  // namespace Qivo
