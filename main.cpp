// knife: the program. It hands the game's content to the engine's application layer, which
// owns the command line, the window and the main loop (platform/app/App.h).

#include "content/LevelCheck.h"
#include "content/RegisterContent.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
  return engine::RunApp(argc, argv,
                        {.registerContent = Qivo::RegisterContent,
                         .firstScene = Qivo::kFirstScene,
                         .sourceAssetsDir = KNIFE_SOURCE_ASSETS,
                         .checkLevels = Qivo::CheckLevels});
}
