#pragma once

#include <string>

#include "TempDir.h"
#include "shell/LaunchOptions.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Resources.h"
#include "shell/SdkBootstrap.h"

namespace df::test {

/// What a headless play needs: a fresh data folder, the SDK with a game-settings file (the
/// default one unless given), silent audio; optionally a content folder. Undone at scope end.
class PlayEnvironment {
public:
    explicit PlayEnvironment(const std::string& remoteConfig = {}, const std::string& assetsDir = {})
        : _previousRoot(Resources::Root()) {
        AudioDevice::ForceSilent(true);
        if (!assetsDir.empty()) {
            Resources::SetRoot(assetsDir);
            Resources::ClearCache();
        }
        LaunchOptions options;
        options.dataDir = _dir.File("data");
        options.remoteConfig = remoteConfig;
        SdkBootstrap::Init(options);
    }
    ~PlayEnvironment() {
        SdkBootstrap::Shutdown();
        if (Resources::Root() != _previousRoot) {
            Resources::SetRoot(_previousRoot);
            Resources::ClearCache();
        }
    }
    PlayEnvironment(const PlayEnvironment&) = delete;
    PlayEnvironment& operator=(const PlayEnvironment&) = delete;

private:
    TempDir _dir;
    std::string _previousRoot;
};

}  // namespace df::test
