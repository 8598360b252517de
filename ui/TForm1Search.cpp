// The search window and the information window, opened from the tool strip.
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TForm5.h"

namespace vr {

void TForm1::SpeedButton3Click() {
  TForm5 window(Document_, this);
  Dialogs_.ShowModal(window);
}

void TForm1::SpeedButton1Click() {
  TForm2 window(this);
  window.FillStatistics(Document_.Map(), Settings.FileName);
  Dialogs_.ShowModal(window);
}

}  // namespace vr
