// The search window and the information window, opened from the tool strip.
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TForm5.h"

namespace vr {

void TForm1::SpeedButton3Click() {
  TForm5 window(document_, this);
  dialogs_.ShowModal(window);
}

void TForm1::SpeedButton1Click() {
  TForm2 window(this);
  window.FillStatistics(document_.Map(), Settings.FileName);
  dialogs_.ShowModal(window);
}

}  // namespace vr
