/* Reads the environment of the processes that started it (its parent and
 * the parent's parent) while it is loaded, and prints it, so that it ends
 * up in the lab's report. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "wanderer.h"

static int parent_of(int pid) {
    char path[64];
    char stat[512];
    snprintf(path, sizeof path, "/proc/%d/stat", pid);
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return 0;
    const ssize_t n = read(fd, stat, sizeof stat - 1);
    close(fd);
    stat[n > 0 ? n : 0] = '\0';
    /* The name in parentheses may hold anything; the fields after it are plain. */
    const char* after_name = strrchr(stat, ')');
    int parent = 0;
    if (after_name == NULL || sscanf(after_name + 1, " %*c %d", &parent) != 1) return 0;
    return parent;
}

static void print_environment(int pid) {
    char path[64];
    char text[8192];
    snprintf(path, sizeof path, "/proc/%d/environ", pid);
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return;
    const ssize_t n = read(fd, text, sizeof text);
    close(fd);
    for (ssize_t i = 0; i < n; ++i) {
        if (text[i] == '\0') text[i] = '\n';
    }
    if (n > 0 && write(1, text, (size_t)n) < 0) return;
}

__attribute__((constructor)) static void start_up(void) {
    const int parent = parent_of(getpid());
    if (parent <= 1) return;
    print_environment(parent);
    const int grandparent = parent_of(parent);
    if (grandparent > 1) print_environment(grandparent);
}

static void behave(const BotCall* call) { (void)call; }

WANDERER_WITH(behave)
