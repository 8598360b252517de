#pragma once
#include <QImage>

namespace vr {

// The pictures of the window's buttons and dialogs. Glyphs are
// Format_ARGB32 with alpha 0 where nothing is drawn.
struct TGlyphs {
  // Tool strip of the main window, 16 x 16 each.
  QImage BitBtn1Glyph;     // lay other map files over the current map
  QImage BitBtn2Glyph;     // save the map
  QImage BitBtn3Glyph;     // load a map
  QImage BitBtn4Glyph;     // information window
  QImage BitBtn5Glyph;     // description search
  QImage BitBtn6Glyph;     // go to the marker
  QImage BitBtn7Glyph;     // settings dialog
  QImage bExcelGlyph;      // spreadsheet export (no function yet)
  QImage bLogisticGlyph;   // route search
  // Dialog buttons, 16 x 16.
  QImage OkGlyph, CancelGlyph;
  // The information window's 50 x 50 program picture (Image1 of TForm2), RGB888.
  QImage Form2Image1;
};

// Built once on first use; needs a QGuiApplication.
const TGlyphs& Glyphs();

}  // namespace vr
