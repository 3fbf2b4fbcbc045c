// The platform layer: the few services of the machine the game uses, in the
// shape the game expects of them (a window with a message queue, a display
// surface that can be locked, a relative mouse, a periodic timer, a message
// box, a millisecond clock and the current directory). Only the numbers the
// game relies on are defined here. The game above this layer never includes
// SDL; a back end (SDL2 for the real game, headless for tests and benchmarks)
// implements these functions. Everything but the timer callback runs on the
// main thread.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Window and messages ---------------------------------------------------

// Message numbers.
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;

// Virtual-key codes carried in wParam of WM_KEYDOWN and WM_KEYUP.
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_A = 0x41;
constexpr uint32_t VK_D = 0x44;
constexpr uint32_t VK_S = 0x53;
constexpr uint32_t VK_W = 0x57;
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F3 = 0x72;
constexpr uint32_t VK_F6 = 0x75;
constexpr uint32_t VK_F7 = 0x76;
constexpr uint32_t VK_F11 = 0x7A;
constexpr uint32_t VK_F12 = 0x7B;

// Mouse messages carry the position in lParam: x in the low 16 bits (taken
// unsigned), y in the high 16 bits (taken signed).
constexpr intptr_t PackMousePosition(int32_t x, int32_t y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                 static_cast<uint16_t>(x));
}
constexpr int32_t MouseX(intptr_t lparam) { return static_cast<uint16_t>(lparam & 0xFFFF); }
constexpr int32_t MouseY(intptr_t lparam) { return static_cast<int16_t>((lparam >> 16) & 0xFFFF); }

// WM_MOUSEWHEEL carries the signed wheel distance in the high 16 bits of
// wParam: positive away from the user (scroll up). One notch is 120.
constexpr int32_t WHEEL_NOTCH = 120;
constexpr uintptr_t PackWheelDistance(int32_t distance) {
    return static_cast<uintptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(distance)) << 16);
}
constexpr int32_t WheelDistance(uintptr_t wparam) {
    return static_cast<int16_t>((wparam >> 16) & 0xFFFF);
}

using WindowHandle = struct PlatformWindow*;
using WindowProcedure = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wparam,
                                     intptr_t lparam);

struct Message {
    WindowHandle window;
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
};

// Creates the one window: borderless, at (x, y) with the given size, its
// class name (the X11 WM_CLASS on the real back end) and title. WM_CREATE
// reaches the procedure before this returns, with the new handle. Returns
// null when the window cannot be made.
WindowHandle PlatformCreateWindow(const char* class_name, const char* title, int32_t x, int32_t y,
                                  int32_t width, int32_t height, WindowProcedure procedure);

// Takes the oldest waiting message off the queue, if any (never waits).
// Input from the system is gathered first; a pending mouse motion is replaced
// by a newer one rather than queued behind it.
bool PlatformPeekMessage(Message* out);

// Queues a message for the window. False when the window is gone.
bool PlatformPostMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Queues WM_QUIT with the exit code in wParam.
void PlatformPostQuitMessage(int32_t exit_code);

// Hands a message to its window's procedure and returns what it returned.
intptr_t PlatformDispatchMessage(const Message& message);

// What a window does with a message its procedure does not handle itself:
// WM_CLOSE destroys the window, which delivers WM_DESTROY to the procedure;
// everything else is ignored. Returns 0.
intptr_t PlatformDefaultProcedure(WindowHandle window, uint32_t message, uintptr_t wparam,
                                  intptr_t lparam);

// ---- Display ---------------------------------------------------------------

// Opens the display's driver (DirectDraw on Windows); the window then takes
// the display for itself alone, full screen. Both are steps of their own so
// that the game can log each one that passed.
bool PlatformOpenDisplay();
bool PlatformTakeDisplay(WindowHandle window);

// Takes the display to width x height at bits_per_pixel (the game asks for
// 640 x 480 x 16, pixels in 5-6-5 order).
bool PlatformSetDisplayMode(WindowHandle window, int32_t width, int32_t height,
                            int32_t bits_per_pixel);

// Creates the primary surface the frames are copied onto.
bool PlatformCreatePrimarySurface();

// Locks the whole surface: its memory and its bytes per row. While locked the
// caller may write every row. False when it cannot be locked (the frame is
// then not shown).
bool PlatformLockSurface(uint8_t** pixels, int32_t* pitch);

// Unlocks the surface and shows what was written.
void PlatformUnlockSurface();

// True when the surface's contents were lost (a reset of the display) and
// must be restored before the next lock.
bool PlatformSurfaceLost();
bool PlatformRestoreSurface();

// Gives the surface and the display back.
void PlatformReleaseDisplay();

// Instead of taking the display: the game in a normal window, its inside
// width x height times scale pixels (a smaller whole scale where that does
// not fit the screen, at least 1), the frames of width x height at 16 bits
// (5-6-5) shown there in the desktop's own format. Takes the place of
// PlatformTakeDisplay and PlatformSetDisplayMode; the surface is then made
// and used as in full screen. Mouse positions reach the procedure in frame
// pixels whatever the scale.
bool PlatformShowInWindow(WindowHandle window, int32_t width, int32_t height, int32_t scale);

// Why the last display call that failed failed, in the system's words (an
// empty text when none has failed).
const char* PlatformDisplayFault();

// Between two passes of the main loop: returns at once while a message is
// waiting; otherwise waits until one comes or the display is ready for the
// next frame, never longer. While the game cannot be seen at all (switched
// away from full screen, or minimised) it waits for a message alone: being
// seen again comes as one.
void PlatformAwaitNextPass();

// ---- Mouse -----------------------------------------------------------------

// The mouse as read once per frame: motion since the previous read.
struct MouseState {
    int32_t lX;
    int32_t lY;
    int32_t lZ;
    uint8_t buttons[4];
};
static_assert(sizeof(MouseState) == 16, "the mouse state is 16 bytes");

bool PlatformOpenMouse(WindowHandle window);
// Fills state with the motion since the last read. False on failure (state
// then holds zero motion).
bool PlatformReadMouse(MouseState* state);
void PlatformCloseMouse();

// While captured (during play) the pointer is hidden and turning never stops
// at a screen edge; otherwise it is visible and free. Cheap to call often.
void PlatformCapturePointer(bool captured);

// ---- Timer -----------------------------------------------------------------

using TimerCallback = void (*)(uintptr_t timer_id, uintptr_t message, uintptr_t user_data,
                               uintptr_t reserved1, uintptr_t reserved2);

// Calls callback on a thread of its own every period_ms milliseconds, on
// absolute deadlines so the rate does not drift. Returns the timer's id, or 0
// when it cannot be started.
uint32_t PlatformStartTimer(int32_t period_ms, int32_t resolution_ms, TimerCallback callback,
                            uintptr_t user_data);

// Stops the timer; a callback that is running is waited for. Never call it
// while holding a lock the callback takes.
void PlatformKillTimer(uint32_t timer_id);

// ---- Odds and ends ---------------------------------------------------------

// Shows a modal message box with one OK button and returns once it is
// dismissed (or at once when no display can show it).
void PlatformMessageBox(const char* text, const char* caption);

// Milliseconds since some fixed moment; wraps around.
uint32_t PlatformTickCount();

// Whether the bot plug-in the program was linked with has its entry
// bot_move. The system's loader binds it at start, but not every loader
// refuses a plug-in without it: Wine's binds a stand-in that fails only when
// called. file gets the plug-in's file as the system names it (empty when
// unknown), NUL-terminated within capacity bytes.
bool PlatformBotPluginBound(char* file, size_t capacity);

// A bot plug-in of the player's choice, bound at start in place of the one
// the program was linked with: loads the library at path and looks up its
// bot_move. On success *entry is the function (to be called as the plug-in
// contract says) and file holds the library's full path; on failure fault
// says why, in the system's words. Both texts NUL-terminated within capacity.
using PluginEntry = void (*)();
bool PlatformLoadBotPlugin(const char* path, PluginEntry* entry, char* file, char* fault, size_t capacity);

// ---- The player's desktop ---------------------------------------------------
// The language the desktop asks for, as the system names it: on Linux the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty (for
// example "en_GB.UTF-8"), on Windows "ru" or "en" from the user's interface
// language (under Wine, whose desktop is a Linux one, the same variables as
// on Linux). where names the source ("LANG", "the user's language"). Both
// empty when nothing tells.
void PlatformDesktopLanguage(char* name, char* where, size_t capacity);

// The path of the player's settings file in the system's usual place; false
// when no place can be told (no home folder).
bool PlatformSettingsPath(char* out, size_t capacity);

// Writes a new file at path with length bytes of text, making its folders
// first (private to the player where the system has such a thing), its line
// feeds as the system's line ends (CR LF on Windows). Never replaces a file
// that exists. False, with the reason in fault, otherwise.
bool PlatformCreateNewFile(const char* path, const char* text, size_t length, char* fault,
                           size_t capacity);

// Tells the player who started the program from a command line: text (one
// or more lines, each ended by a line feed) on standard output, or on
// standard error when is_error. Where a program has no such place (a
// Windows program started from the desktop), it shows the text in a box.
void PlatformTellUser(const char* text, bool is_error);

// What stands between a folder and a file name in a path.
#ifdef _WIN32
constexpr char PATH_SEPARATOR = '\\';
#else
constexpr char PATH_SEPARATOR = '/';
#endif

// Writes the current directory, NUL-terminated, into out. Returns its length,
// or 0 when it cannot be read or does not fit in capacity bytes.
size_t PlatformCurrentDirectory(char* out, size_t capacity);

// ---- Files -----------------------------------------------------------------

// An open data file, opaque to the game; null stands for no file.
using FileHandle = struct PlatformFile*;

// Opens path for reading from start to end and stores its size in bytes in
// *size. Returns null (size 0) when the file cannot be opened or is not an
// ordinary file: a directory or a pipe would block or fail in the middle of a
// read.
FileHandle PlatformOpenDataFile(const char* path, uint64_t* size);

// Reads up to count bytes at the file's position, retrying interrupted and
// partial reads. Returns how many bytes arrived: fewer than count only at the
// end of the file or on an error.
size_t PlatformReadFile(FileHandle file, uint8_t* into, size_t count);

// Closes the file; null is ignored.
void PlatformCloseFile(FileHandle file);

// Creates the file at path, or empties it when it exists. False when that
// cannot be done.
bool PlatformEmptyFile(const char* path);

// Appends text and a line end (CR LF on Windows, a line feed elsewhere) to
// the file at path (created when missing),
// opening and closing it for this one line, so the line is on disk when this
// returns. Allocates nothing. False when the file cannot be opened or the
// line not written whole.
bool PlatformAppendLine(const char* path, const char* text);
