// Moving the current location and the views.
#include "app/QtText.h"
#include "app/TForm1.h"

namespace vr {

void TForm1::BitBtn6Click() {
  View.CurrentX = View.MarkerX;
  View.CurrentY = View.MarkerY;
  View.ViewCenterX = View.MarkerX;
  View.ViewCenterY = View.MarkerY;
  View.MiniOriginX = (View.ViewCenterX / 20) * 20;
  View.MiniOriginY = (View.ViewCenterY / 20) * 20;
  BuildMinimap();
  FormPaint();
  ShowCurrentLocation();
}

}  // namespace vr
