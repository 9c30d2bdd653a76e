/* flock failing with ENOLCK, as in a network folder without a lock service, for the command
   line started with LD_PRELOAD. Each call adds a byte to the file named by PL_NO_LOCKS_CALLS;
   past 100 calls the process ends with 99, so a writer that retries forever ends too. */
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

int flock(int fd, int operation) {
  (void)fd;
  (void)operation;
  static int calls = 0;
  const char* log = getenv("PL_NO_LOCKS_CALLS");
  if (log != NULL) {
    int out = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out >= 0) {
      if (write(out, "x", 1) != 1) errno = 0;
      close(out);
    }
  }
  if (++calls > 100) _exit(99);
  errno = ENOLCK;
  return -1;
}
