// docs/level-format.md names the level vocabulary: the layers, the tags and the component types
// with their tables. It must name exactly what the running game accepts, no more and no less.

#include "support/EngineTest.h"

#include "content/LevelTemplates.h"
#include "game/Layers.h"
#include "platform/core/LayerMask.h"
#include "platform/prefab/ComponentRegistry.h"
#include "platform/prefab/TemplateLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace test::levels {
namespace {

using Names = std::set<std::string>;

std::vector<std::string> DocLines() {
  std::ifstream in(std::filesystem::path(KNIFE_SOURCE_ASSETS) / "../docs/level-format.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every `name` written in `text`.
Names Quoted(const std::string& text) {
  static const std::regex kCode("`([^`]+)`");
  Names names;
  for (std::sregex_iterator it(text.begin(), text.end(), kCode), end; it != end; ++it)
    names.insert((*it)[1].str());
  return names;
}

// The second column of the object-key table's row for `key` ("| `layer` | a layer name: ...").
std::string KeyRow(const std::vector<std::string>& lines, const std::string& key) {
  const std::string start = "| `" + key + "` |";
  for (const std::string& line : lines) {
    if (!line.starts_with(start)) continue;
    const std::string rest = line.substr(start.size());
    return rest.substr(0, rest.find('|'));
  }
  return {};
}

// The types of the component tables under the headings "## Engine components" and
// "## Game components": each row's first cell.
Names DocumentedComponents(const std::vector<std::string>& lines) {
  static const std::regex kRow(R"(^\| `([A-Z][A-Za-z]*)` \|)");
  Names names;
  bool inTable = false;
  for (const std::string& line : lines) {
    if (line.starts_with("## "))
      inTable = line == "## Engine components" || line == "## Game components";
    if (line.starts_with("`ParticleSystem` fields")) inTable = false;  // a field table follows
    std::smatch match;
    if (inTable && std::regex_search(line, match, kRow)) names.insert(match[1].str());
  }
  return names;
}

class LevelFormatDocTest : public EngineTest {
 protected:
  void SetUp() override {
    Qivo::LevelTemplates::Install();
    Qivo::RegisterGameLayers(world.layers());
    lines = DocLines();
    ASSERT_FALSE(lines.empty()) << "docs/level-format.md cannot be read";
  }
  std::vector<std::string> lines;
};

TEST_F(LevelFormatDocTest, TheComponentTablesListExactlyTheRegisteredTypes) {
  const std::vector<std::string> registered = engine::ComponentRegistry::Default().Names();
  EXPECT_EQ(DocumentedComponents(lines), Names(registered.begin(), registered.end()));
}

TEST_F(LevelFormatDocTest, TheLayersAndTagsAreTheGamesOwn) {
  Names layers;
  for (int layer = 0; layer < engine::LayerTable::kCount; ++layer)
    if (const std::string& name = world.layers().LayerToName(layer); !name.empty())
      layers.insert(name);
  Names layerRow = Quoted(KeyRow(lines, "layer"));
  EXPECT_EQ(layerRow, layers);

  const std::vector<std::string> tags = Qivo::LevelTemplates::LoaderConfig().tags;
  EXPECT_EQ(Quoted(KeyRow(lines, "tag")), Names(tags.begin(), tags.end()));
}

}  // namespace
}  // namespace test::levels
