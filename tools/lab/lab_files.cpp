/*
 * Finds the lab's shipped data folder and its host program from the folder of the running
 * executable, read through /proc/self/exe. Each lookup tries that folder first, then a build-time
 * path relative to it, and otherwise falls back to a default.
 */
#include "tools/lab/lab_files.h"

#include <limits.h>
#include <unistd.h>

namespace {

// The running program's folder; empty when it cannot be told.
std::string program_folder() {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    const std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

}  // namespace

std::string default_data_dir() {
    const std::string dir = program_folder();
    if (dir.empty()) return ".";
    if (access((dir + "/level0.dat").c_str(), R_OK) == 0) return dir;
#ifdef ARENA_LAB_INSTALLED_DATA
    const std::string installed = dir + "/" + ARENA_LAB_INSTALLED_DATA;
    if (access((installed + "/level0.dat").c_str(), R_OK) == 0) return installed;
#endif
    return ".";
}

std::string host_program_path() {
    const std::string dir = program_folder();
    if (dir.empty()) return "arena-lab-host";
    const std::string beside = dir + "/arena-lab-host";
    if (access(beside.c_str(), X_OK) == 0) return beside;
#ifdef ARENA_LAB_INSTALLED_HOST
    const std::string installed = dir + "/" + ARENA_LAB_INSTALLED_HOST;
    if (access(installed.c_str(), X_OK) == 0) return installed;
#endif
    // When neither place holds an executable host, the path beside the program is still returned,
    // so a later failure names that place.
    return beside;
}
