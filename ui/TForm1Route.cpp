// The route command: the dialog, the search and the context menu's entry.
#include <QApplication>

#include "core/base/Text.h"
#include "core/rules/Navigation.h"
#include "core/rules/TRouteSearch.h"
#include "ui/QtText.h"
#include "ui/TForm1.h"
#include "ui/TForm4.h"

namespace vr {

void TForm1::bLogisticClick() {
  int result = 0;
  {
    TForm4 dialog(this);
    // The start offered is always the current location, the end the last one.
    dialog.Edit1->setText(QString::number(View.CurrentX));
    dialog.Edit2->setText(QString::number(View.CurrentY));
    dialog.Edit3->setText(QString::number(View.RouteToX));
    dialog.Edit4->setText(QString::number(View.RouteToY));
    dialog.Edit1Change();
    result = dialogs_.ShowModal(dialog);
    // "Найти путь" is enabled only for four numbers.
    if (result == TForm4::kFind) {
      ParseInt32(QStringToCp1251(dialog.Edit1->text()), View.RouteFromX);
      ParseInt32(QStringToCp1251(dialog.Edit2->text()), View.RouteFromY);
      ParseInt32(QStringToCp1251(dialog.Edit3->text()), View.RouteToX);
      ParseInt32(QStringToCp1251(dialog.Edit4->text()), View.RouteToY);
    }
  }
  TRouteResult found;
  if (result == TForm4::kClear) {
    ShowRouteTime(std::nullopt);
    document_.ClearRoute();
  } else if (result == TForm4::kFind) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    found = document_.FindRoute(View.RouteFromX, View.RouteFromY, View.RouteToX, View.RouteToY);
    QApplication::restoreOverrideCursor();
    // The caption gives way to the hovered location at the next mouse move;
    // the status bar keeps the time while the route is on the map.
    if (found.Found) setWindowTitle(QString::number(found.Minutes));
    ShowRouteTime(found.Found ? std::optional(found.Minutes) : std::nullopt);
  } else {
    Redraw(TChange::Route);
  }
  Report(found.Message);
}

void TForm1::ShowRouteTime(std::optional<int> minutes) { vr::ShowRouteTime(Status, minutes); }

void TForm1::work1Click() {
  ReadRouteDestination(QStringToCp1251(test1->text()), View.RouteToX, View.RouteToY);
  bLogisticClick();
}

}  // namespace vr
