#include "platform/interrupt_signal.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// The signal that arrived, 0 before.
std::atomic<int> caught_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

constexpr int caught[] = {SIGINT, SIGTERM};

extern "C" void on_signal(int signal_number) {
  int none = 0;
  caught_signal.compare_exchange_strong(none, signal_number);
}

#ifdef _WIN32
using Saved = void (*)(int);
Saved previous[2] = {SIG_DFL, SIG_DFL};

// Set with the flag, so a wait for input ends at once. Never closed: the handler may still run.
HANDLE arrived() {
  static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

// The console's keys and its closing come here, on a thread of their own, instead of as
// signals: Ctrl+C as SIGINT, Ctrl+Break and the end of the console or the session as SIGTERM.
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      on_signal(SIGINT);
      break;
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      on_signal(SIGTERM);
      break;
    default:
      return FALSE;
  }
  SetEvent(arrived());
  return TRUE;
}

void install() {
  ResetEvent(arrived());
  // std::raise still reaches the flag through the C runtime's signals.
  for (int i = 0; i < 2; ++i) {
    previous[i] = std::signal(caught[i], on_signal);
    if (previous[i] == SIG_ERR) previous[i] = SIG_DFL;
  }
  SetConsoleCtrlHandler(on_console_event, TRUE);  // after the runtime's, so it is asked first
}
void restore() {
  SetConsoleCtrlHandler(on_console_event, FALSE);
  for (int i = 0; i < 2; ++i) std::signal(caught[i], previous[i]);
}
#else
struct sigaction previous[2];

void install() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  // System calls under way (a copy, a write, a read of a photo) resume after the signal; the
  // run stops at its next step, not with a failure that the signal caused.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) sigaction(caught[i], &action, &previous[i]);
}
void restore() {
  for (int i = 0; i < 2; ++i) sigaction(caught[i], &previous[i], nullptr);
}
#endif

}  // namespace

InterruptCatcher::InterruptCatcher() {
  caught_signal.store(0);
  install();
}

InterruptCatcher::~InterruptCatcher() { restore(); }

bool InterruptCatcher::raised() { return caught_signal.load() != 0; }

int InterruptCatcher::exit_status() {
  const int signal_number = caught_signal.load();
  return signal_number == 0 ? 0 : 128 + signal_number;
}

#ifdef _WIN32

namespace {

// Whether the flag is raised within `ms`: the console's handler runs on a thread of its own,
// a moment after the key ended the read.
bool raised_within(DWORD ms) { return InterruptCatcher::raised() || WaitForSingleObject(arrived(), ms) == WAIT_OBJECT_0; }

std::string utf8_of_wide(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

std::optional<std::string> line_without_return(std::string line) {
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

// The console, in its line mode: Ctrl+C ends ReadConsoleW with nothing read.
std::optional<std::string> read_console_line(HANDLE input) {
  std::wstring line;
  for (;;) {
    HANDLE waits[2] = {arrived(), input};
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woke == WAIT_OBJECT_0 || InterruptCatcher::raised()) return std::nullopt;
    if (woke != WAIT_OBJECT_0 + 1) return std::nullopt;
    wchar_t buffer[256];
    DWORD got = 0;
    if (!ReadConsoleW(input, buffer, 256, &got, nullptr)) return std::nullopt;
    if (got == 0) {
      if (raised_within(200)) return std::nullopt;
      if (GetLastError() == ERROR_OPERATION_ABORTED) continue;
      return std::nullopt;  // the input ended
    }
    line.append(buffer, got);
    const std::size_t end = line.find(L'\n');
    if (end != std::wstring::npos) {
      if (raised_within(0)) return std::nullopt;
      return line_without_return(utf8_of_wide(line.substr(0, end)));
    }
  }
}

// A pipe or a file: a pipe is looked into until it holds a byte, so Ctrl+C in the console
// ends the wait; a file never waits.
std::optional<std::string> read_byte_line(HANDLE input) {
  const bool pipe = GetFileType(input) == FILE_TYPE_PIPE;
  std::string line;
  for (;;) {
    if (InterruptCatcher::raised()) return std::nullopt;
    if (pipe) {
      DWORD available = 0;
      if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) available = 1;  // ended: ReadFile says so
      if (available == 0) {
        if (raised_within(50)) return std::nullopt;
        continue;
      }
    }
    char c = 0;
    DWORD got = 0;
    if (!ReadFile(input, &c, 1, &got, nullptr) || got == 0)
      return line.empty() ? std::nullopt : line_without_return(line);  // input ended
    if (c == '\n') return line_without_return(line);
    line += c;
  }
}

}  // namespace

std::optional<std::string> InterruptCatcher::read_line() {
  if (InterruptCatcher::raised()) return std::nullopt;
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return std::nullopt;
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode)) return read_console_line(input);
  return read_byte_line(input);
}

#else
std::optional<std::string> InterruptCatcher::read_line() {
  // poll is never resumed after a signal, so the wait ends at Ctrl+C; the timeout covers a
  // signal that comes between the check and the wait.
  constexpr int check_every_ms = 100;
  std::string line;
  for (;;) {
    if (InterruptCatcher::raised()) return std::nullopt;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, check_every_ms);
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (ready <= 0) continue;
    char c = 0;
    const ssize_t got = read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);  // input ended
    if (c == '\n') return line;
    line += c;
  }
}
#endif
