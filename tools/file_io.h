// The data tool's files on disk: whole files read and written, and when
// either fails, the system's reason for it.
#pragma once

#include <string>

// Reads the whole file at path ('-': standard input). False with the
// system's reason ("No such file or directory", "Is a directory"...).
bool read_whole_file(const std::string& path, std::string& bytes, std::string& reason);

// Puts bytes at path ('-': standard output) so that nobody ever sees half a
// file: they go to a new file beside it, which then takes the name. A link
// at path is replaced, never written through; an existing file keeps its
// permissions, a new one gets the usual ones. On failure nothing at path
// changes and reason holds the system's reason.
bool replace_file(const std::string& path, const std::string& bytes, std::string& reason);
