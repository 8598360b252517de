/*
 * Defines the main window's constructor, which sets the window title and nothing more.
 */
#include "app/TForm1.h"

namespace vr {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) { setWindowTitle("..."); }

}  // namespace vr
