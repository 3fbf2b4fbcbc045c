// Where the lab's tests find the lab's programs and their plug-ins: the
// host beside the lab in the run folder, the test plug-ins beside the tests.
#pragma once

#include <string>

#include "tools/lab/battle.h"

inline std::string test_plugin(const std::string& name) { return std::string(LAB_PLUGIN_DIR) + "/lib" + name + ".so"; }

inline BattleOptions lab_options() {
    BattleOptions options;
    options.host_path = std::string(ARENA_RUN_DIR) + "/arena-lab-host";
    return options;
}
