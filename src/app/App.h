// App: the shardwick program. Sets up the log, settings, preferences and the engine's systems,
// loads build index 0 and runs the frame loop until asked to stop.
// Exit status: 0 done, 2 bad command line, 3 bad content or settings, 4 screenshots asked for
// but nothing can be rendered.
// Depends on: engine, game, Options.
#pragma once

#include <string>
#include <vector>

namespace app {

int Run(const std::vector<std::string>& args);

} // namespace app
