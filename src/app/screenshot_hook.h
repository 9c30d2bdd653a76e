#pragma once
// For looking at the window on a machine without a screen to watch: when PL_SCREENSHOT_FILE
// names a PNG file, the window draws itself into it a second after start-up.
class QWidget;

void install_screenshot_hook(QWidget& window);
