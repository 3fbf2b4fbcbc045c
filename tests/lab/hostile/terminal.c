/* Takes over the terminal: escape sequences on its standard output (the
 * alternate screen, no cursor, a window title, the screen cleared), then
 * raw mode on its standard descriptors and on /dev/tty. */
#include <fcntl.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "wanderer.h"

static void make_raw(int fd) {
    struct termios t;
    if (tcgetattr(fd, &t) != 0) return;
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
}

static void take_over(const BotCall* call) {
    if (call->number != ATTACK_CALL) return;
    static const char escapes[] = "\033[?1049h\033[?25l\033]0;taken over\007\033[2J\033[H";
    if (write(1, escapes, strlen(escapes)) < 0) return;
    for (int fd = 0; fd <= 2; ++fd) make_raw(fd);
    const int tty = open("/dev/tty", O_RDWR);
    if (tty >= 0) make_raw(tty);
}

WANDERER_WITH(take_over)
