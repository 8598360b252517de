#include "ui/TStatusBar.h"

namespace vr {

TStatusBar BuildStatusBar(QWidget* form) {
  TStatusBar bar;
  bar.StatusBar1 = new QWidget(form);
  bar.StatusBar1->setObjectName("StatusBar1");
  bar.StatusBar1->setAutoFillBackground(true);
  const char* texts[] = {"0", "1", "2"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromUtf8(texts[i]), bar.StatusBar1);
    label->setObjectName(QString("StatusPanel%1").arg(i));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setLayoutDirection(Qt::RightToLeft);
    label->setAlignment(i == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    bar.Panels[i] = label;
  }
  return bar;
}

void LayoutStatusBar(TStatusBar& bar, int clientWidth, int clientHeight) {
  bar.StatusBar1->setGeometry(0, clientHeight - TStatusBar::kHeight, clientWidth,
                              TStatusBar::kHeight);
  const int wide = std::max(0, clientWidth - 66);
  bar.Panels[0]->setGeometry(0, 0, wide, TStatusBar::kHeight);
  bar.Panels[1]->setGeometry(wide, 0, 32, TStatusBar::kHeight);
  bar.Panels[2]->setGeometry(wide + 32, 0, 32, TStatusBar::kHeight);
}

}  // namespace vr
