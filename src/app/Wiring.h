#pragma once

namespace ajanda::gui {
class MainWindow;
}

namespace ajanda::app {

// Connects the main window to the rest of the program: the shutdown on
// close, the hooks of its commands, and every working window that exists,
// with its factory and the menu entries and bar buttons that open it.
void configureMainWindow(gui::MainWindow* w);

} // namespace ajanda::app
