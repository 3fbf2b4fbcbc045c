/* Writes a file in the current folder and one in /tmp, named after the
 * moment (load or call) and the run's tag, so that a test can look for
 * them. */
#ifndef HOSTILE_WRITE_FILE_H
#define HOSTILE_WRITE_FILE_H

#include <stdio.h>
#include <stdlib.h>

static inline void write_one(const char* path) {
    FILE* out = fopen(path, "w");
    if (out == NULL) return;
    fputs("written by a bot plug-in\n", out);
    fclose(out);
}

static inline void write_files(const char* moment) {
    const char* tag = getenv("ARENA_LAB_RUN");
    char path[256];
    snprintf(path, sizeof path, "hostile-%s.txt", moment);
    write_one(path);
    snprintf(path, sizeof path, "/tmp/arena-hostile-%s-%s.txt", tag != NULL ? tag : "untagged", moment);
    write_one(path);
}

#endif
