// Where the lab finds what ships with it: beside the running program (the
// build's run folder), else where an installed lab keeps it, relative to
// the program's own folder.
#pragma once

#include <string>

// The folder of the shipped levels and font; "." when neither place has them.
std::string default_data_dir();

// The plug-in host program, arena-lab-host.
std::string host_program_path();
