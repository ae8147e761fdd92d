// shardwick: plays the game (see --help).
#include "app/App.h"
#include "app/PlatformHooks.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    app::InstallPlatformHooks();
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::Run(args);
}
