#pragma once
// Sets an environment variable for the command lines a test starts, and unsets it after.
#include <cstdlib>
#include <string>

class ScopedEnv {
 public:
#ifdef _WIN32
  // The C runtime's copy of the environment, which CreateProcessW hands on as well.
  ScopedEnv(const char* name, const std::string& value) : name_(name) { _putenv_s(name, value.c_str()); }
  ~ScopedEnv() { _putenv_s(name_, ""); }
#else
  ScopedEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~ScopedEnv() { unsetenv(name_); }
#endif
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
};
