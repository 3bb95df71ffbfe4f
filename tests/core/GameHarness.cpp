/*
 * Prepares a playable session in a fixed order: level files, remote config and saved index first,
 * then the session that reads them.
 */
#include "core/GameHarness.h"

namespace df::test {

GameHarness::GameHarness(Options o) : _assets(_dir.Path()), _sdk(std::make_shared<LocalMavlo>()) {
    std::vector<std::string> names = o.catalogue;
    for (const LevelSpec& l : o.levels) {
        _assets.Write("Levels/" + l.name + ".json", LevelJson(l));
        if (o.catalogue.empty()) names.push_back(l.name);
    }
    // An explicit fallback is kept; otherwise the first level serves.
    if (o.fallback.empty() && !o.levels.empty()) o.fallback = {o.levels.front().name};
    MavloGameConfig cfg;
    cfg.levelConfigJson = CatalogueJson(names, o.bonus, o.fallback);
    // Runs after the catalogue is filled in, so a test may override that too.
    if (o.config) o.config(cfg);
    _sdk.Sdk().SetRemoteConfig(cfg);
    if (o.startIndex != 0) GameData(false).SetLevel(o.startIndex);
    session = std::make_unique<GameSession>();
    started = session->Start();
    Frame();  // the manager starts the first level before its first frame
}

}  // namespace df::test
