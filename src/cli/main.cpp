// photo-ledger-cli: the ledger job and the folder tools without a window.
#include "cli/command_dispatch.h"
#include "cli/command_line.h"
#include "platform/allocator.h"

namespace {

constexpr Command commands[] = {
    {"count", count_command},   {"build", build_command},     {"rename", rename_command},
    {"backup", backup_command}, {"restore", restore_command}, {"deliver", deliver_command},
};

}  // namespace

int main(int argc, char** argv) {
  use_utf8_console();
  share_allocator_heaps();
  return run_command(commands, command_line_arguments(argc, argv));
}
