/*
 * Decodes the embedded XPM pictures into images once and hands out the same set for the rest of
 * the run.
 */
#include "ui/pictures/TGlyphs.h"

// Each XPM file is a C array named after its file.
#include "ui/pictures/BitBtn1Glyph.xpm"
#include "ui/pictures/BitBtn2Glyph.xpm"
#include "ui/pictures/BitBtn3Glyph.xpm"
#include "ui/pictures/BitBtn4Glyph.xpm"
#include "ui/pictures/BitBtn5Glyph.xpm"
#include "ui/pictures/BitBtn6Glyph.xpm"
#include "ui/pictures/BitBtn7Glyph.xpm"
#include "ui/pictures/CancelGlyph.xpm"
#include "ui/pictures/Form2Image1.xpm"
#include "ui/pictures/OkGlyph.xpm"
#include "ui/pictures/bExcelGlyph.xpm"
#include "ui/pictures/bLogisticGlyph.xpm"

namespace vr {
namespace {

// The conversion to ARGB32 keeps alpha 0 where the picture has no colour.
QImage Glyph(const char* const xpm[]) {
  return QImage(xpm).convertToFormat(QImage::Format_ARGB32);
}

TGlyphs Build() {
  TGlyphs g;
  g.BitBtn1Glyph = Glyph(BitBtn1Glyph_xpm);
  g.BitBtn2Glyph = Glyph(BitBtn2Glyph_xpm);
  g.BitBtn3Glyph = Glyph(BitBtn3Glyph_xpm);
  g.BitBtn4Glyph = Glyph(BitBtn4Glyph_xpm);
  g.BitBtn5Glyph = Glyph(BitBtn5Glyph_xpm);
  g.BitBtn6Glyph = Glyph(BitBtn6Glyph_xpm);
  g.BitBtn7Glyph = Glyph(BitBtn7Glyph_xpm);
  g.bExcelGlyph = Glyph(bExcelGlyph_xpm);
  g.bLogisticGlyph = Glyph(bLogisticGlyph_xpm);
  g.OkGlyph = Glyph(OkGlyph_xpm);
  g.CancelGlyph = Glyph(CancelGlyph_xpm);
  // The program picture has no alpha channel, so it becomes RGB888 rather than ARGB32.
  g.Form2Image1 = QImage(Form2Image1_xpm).convertToFormat(QImage::Format_RGB888);
  return g;
}

}  // namespace

const TGlyphs& Glyphs() {
  // A function-local static is built on the first call only, and C++ runs that first
  // initialisation once even with several threads.
  static const TGlyphs glyphs = Build();
  return glyphs;
}

}  // namespace vr
