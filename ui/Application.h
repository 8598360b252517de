#pragma once
#include <QIcon>

namespace vr {

// What every run of the program sets on the application object before its
// first window: the name, the version, the desktop entry that its windows
// belong to, and the icon of all its windows.
void SetUpApplication();

// The program's icon in every size it is drawn in.
QIcon AppIcon();

}  // namespace vr
