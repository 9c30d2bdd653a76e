#pragma once
// Ctrl+C (SIGINT) as a flag that long runs check between photos or files.

void install_interrupt_handler();
bool interrupt_requested();
void clear_interrupt_request();
