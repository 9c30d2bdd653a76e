// run_cli and signal_cli_at on Windows (run_cli.cpp is the POSIX one): the command is started
// with CreateProcessW on a UTF-16 command line, and a signal is the console's event that the
// command turns into it (Ctrl+C → SIGINT, Ctrl+Break → SIGTERM).
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) throw std::runtime_error("not UTF-8: " + utf8);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// One argument as the C runtime's parser reads it back: quotes around it, backslashes doubled
// only before a quote.
std::wstring quoted(const std::wstring& arg) {
  std::wstring q = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    q.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    q += c;
  }
  q.append(backslashes * 2, L'\\');
  return q + L"\"";
}

std::wstring command_line(const std::vector<std::string>& args) {
  std::wstring line = quoted(std::filesystem::path(PL_CLI_PATH).wstring());
  for (const std::string& a : args) line += L" " + quoted(wide(a));
  return line;
}

HANDLE inheritable_file(const std::filesystem::path& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE h = CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
  return h;
}

// Starts the command with the three standard handles given, on a console of its own (where a
// key can be pressed); its process handle, or throws.
HANDLE start(const std::vector<std::string>& args, HANDLE in, HANDLE out, HANDLE err) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  std::wstring line = command_line(args);
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_CONSOLE, nullptr, nullptr,
                      &startup, &process))
    throw std::runtime_error("CreateProcessW failed for " PL_CLI_PATH ": " + std::to_string(GetLastError()));
  CloseHandle(process.hThread);
  return process.hProcess;
}

int exit_code_of(HANDLE process) {
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return static_cast<int>(code);
}

// A crash of the command under Wine still ends it, with a code a test may not look at: the
// text Wine prints for one tells.
void expect_no_crash(const std::string& err) {
  EXPECT_EQ(err.find("Unhandled"), std::string::npos) << err;
  EXPECT_EQ(err.find("starting debugger"), std::string::npos) << err;
}

// The console's event for the signal, as a key pressed on the command's own console: this
// process joins that console for the moment, ignoring the event itself.
BOOL WINAPI ignore_event(DWORD) { return TRUE; }
void send_console_event(DWORD process_id, int signal_number) {
  SetConsoleCtrlHandler(ignore_event, TRUE);
  FreeConsole();
  if (AttachConsole(process_id)) {
    GenerateConsoleCtrlEvent(signal_number == SIGINT ? CTRL_C_EVENT : CTRL_BREAK_EVENT, 0);
    Sleep(200);  // the events arrive on threads of their own
    FreeConsole();
  }
  SetConsoleCtrlHandler(ignore_event, FALSE);
}

// The command writes its standard streams in text mode, as Windows' programs do: every line
// ends in CR LF. The tests read them as on POSIX, with LF alone.
std::string lf_lines(const std::string& text, const char* stream) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << stream << " has a line without CR LF: " << text;
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

CliResult run_cli(const std::vector<std::string>& args) {
  TempDir capture;
  const std::filesystem::path out_file = capture.path() / "out", err_file = capture.path() / "err";
  CliResult r;
  {
    HANDLE in = inheritable_file("NUL", false), out = inheritable_file(out_file, true), err = inheritable_file(err_file, true);
    HANDLE process = start(args, in, out, err);
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    r.exit_code = exit_code_of(process);
  }
  r.out = lf_lines(read_file(out_file), "standard output");
  r.err = lf_lines(read_file(err_file), "standard error");
  expect_no_crash(r.err);
  return r;
}

namespace {

// run_cli_at_line with the command's process handed to `at_line`.
int run_at_line(const std::vector<std::string>& args, const std::string& line_start,
                const std::function<void(HANDLE)>& at_line, SignalTimes* times) {
  using clock = std::chrono::steady_clock;
  const clock::time_point start_time = clock::now();
  clock::time_point reached = start_time;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return -1;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  HANDLE in = inheritable_file("NUL", false), out = inheritable_file("NUL", true);
  HANDLE process = start(args, in, out, write_end);
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(write_end);
  std::string pending, all;
  bool done = false;
  char buffer[4096];
  DWORD got = 0;
  // The command blocks once the pipe is full, so it cannot finish before at_line has acted.
  while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    pending.append(buffer, got);
    all.append(buffer, got);
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      if (!done && pending.compare(0, line_start.size(), line_start) == 0) {
        reached = clock::now();
        at_line(process);
        done = true;
      }
    }
  }
  CloseHandle(read_end);
  const int code = exit_code_of(process);
  expect_no_crash(all);
  if (times != nullptr && done) {
    times->line = std::chrono::duration<double>(reached - start_time).count();
    times->exit = std::chrono::duration<double>(clock::now() - reached).count();
  }
  return code;
}

}  // namespace

int run_cli_at_line(const std::vector<std::string>& args, const std::string& line_start,
                    const std::function<void()>& at_line, SignalTimes* times) {
  return run_at_line(args, line_start, [&](HANDLE) { at_line(); }, times);
}

int signal_cli_at(const std::vector<std::string>& args, const std::string& line_start, int signal_number,
                  SignalTimes* times) {
  return run_at_line(args, line_start, [&](HANDLE process) { send_console_event(GetProcessId(process), signal_number); },
                     times);
}

RunningCli::RunningCli(const std::vector<std::string>& args, int) {
  HANDLE in = inheritable_file("NUL", false), out = inheritable_file("NUL", true);
  process_ = start(args, in, out, out);
  CloseHandle(in);
  CloseHandle(out);
}

RunningCli::~RunningCli() {
  if (process_ != nullptr && !reaped_) {
    TerminateProcess(process_, 137);
    exit_code_of(process_);
  }
}

void RunningCli::signal(int signal_number) { send_console_event(GetProcessId(process_), signal_number); }

int RunningCli::exit_status() {
  reaped_ = true;
  return exit_code_of(process_);
}
