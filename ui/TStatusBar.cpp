/*
 * Builds the bottom bar as a plain widget holding labels that are placed by hand: three hover
 * panels, plus a route panel and a message panel that stay hidden until shown. Each Show function
 * sets its panel's text and visibility, then reruns the layout. The layout reads each panel's
 * hidden state and text width, so visible left panels push panel 0 to the right and shrink it.
 */
#include "ui/TStatusBar.h"

#include <algorithm>

#include "ui/QtText.h"

namespace vr {
namespace {

// Every panel is a sunken framed label with plain text, so text with angle brackets shows as
// typed.
QLabel* Panel(QWidget* bar, const QString& name, const QString& text) {
  auto* label = new QLabel(text, bar);
  label->setObjectName(name);
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The panels at the left are as wide as their texts, so that none is cut.
int FittingWidth(const QLabel* panel) {
  // A hidden panel takes no width, which is how the layout drops it.
  if (panel->isHidden()) return 0;
  const int frame = 2 * panel->frameWidth();
  // The text's advance, plus the frame on both sides, plus 8 pixels of padding.
  return panel->fontMetrics().horizontalAdvance(panel->text()) + frame + 8;
}

}  // namespace

TStatusBar BuildStatusBar(QWidget* form) {
  TStatusBar bar;
  bar.StatusBar1 = new QWidget(form);
  bar.StatusBar1->setObjectName("StatusBar1");
  bar.StatusBar1->setAutoFillBackground(true);
  for (int i = 0; i < 3; ++i) {
    // Each panel shows its own number until the pointer first moves over the map.
    QLabel* label = Panel(bar.StatusBar1, QString("StatusPanel%1").arg(i), QString::number(i));
    label->setLayoutDirection(Qt::RightToLeft);
    label->setAlignment(i == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    bar.Panels[i] = label;
  }
  bar.RoutePanel = Panel(bar.StatusBar1, "StatusPanelRoute", QString());
  bar.RoutePanel->setAlignment(Qt::AlignCenter);
  bar.RoutePanel->hide();
  bar.MessagePanel = Panel(bar.StatusBar1, "StatusPanelMessage", QString());
  bar.MessagePanel->setAlignment(Qt::AlignCenter);
  bar.MessagePanel->hide();
  return bar;
}

void LayoutStatusBar(TStatusBar& bar, int clientWidth, int clientHeight) {
  bar.StatusBar1->setGeometry(0, clientHeight - TStatusBar::kHeight, clientWidth,
                              TStatusBar::kHeight);
  // With clientWidth 500, wide is 434, so panels 1 and 2 sit at 434 and 466 and end at 498; wide
  // never drops below zero.
  const int wide = std::max(0, clientWidth - 66);
  const int route = std::min(FittingWidth(bar.RoutePanel), wide);
  // The message gets what the route leaves, so the route panel wins when both do not fit.
  const int message = std::min(FittingWidth(bar.MessagePanel), wide - route);
  bar.RoutePanel->setGeometry(0, 0, route, TStatusBar::kHeight);
  bar.MessagePanel->setGeometry(route, 0, message, TStatusBar::kHeight);
  bar.Panels[0]->setGeometry(route + message, 0, wide - route - message, TStatusBar::kHeight);
  bar.Panels[1]->setGeometry(wide, 0, 32, TStatusBar::kHeight);
  bar.Panels[2]->setGeometry(wide + 32, 0, 32, TStatusBar::kHeight);
}

void ShowRouteTime(TStatusBar& bar, std::optional<int> minutes) {
  if (minutes) bar.RoutePanel->setText(ToQString(u8"Путь: ") + QString::number(*minutes) +
                                       ToQString(u8" мин"));
  bar.RoutePanel->setVisible(minutes.has_value());
  // The bar's own width and its parent's height stand for the client size, so the bar must have a
  // parent widget here.
  LayoutStatusBar(bar, bar.StatusBar1->width(), bar.StatusBar1->parentWidget()->height());
}

void ShowStatusMessage(TStatusBar& bar, const QString& text) {
  bar.MessagePanel->setText(text);
  bar.MessagePanel->setVisible(!text.isEmpty());
  LayoutStatusBar(bar, bar.StatusBar1->width(), bar.StatusBar1->parentWidget()->height());
}

}  // namespace vr
