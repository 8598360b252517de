#pragma once
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include "document/TMapDocument.h"
#include "ui/TFoundModel.h"

namespace vr {

// The search window: lists every location whose description holds one of
// the typed words, shows the description of the selected one, and moves the
// view to it on a double click.
class TForm5 final : public QDialog {
 public:
  TForm5(TMapDocument& document, QWidget* parent);

  // The text last typed, kept while the program runs; at first the prompt,
  // which is searched like any other text.
  static QString LastQuery;

  void FormCreate();
  void Edit1Change();
  void GridClick();
  void GridDblClick();
  void FormResize();

  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QTableView* Grid = nullptr;
  TFoundModel* Found = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int LocationColumnWidth() const;
  // Where the edit, the list and the memo still have room of their own.
  QSize MinimumSize() const;
  // The location of the grid's selected row, if a row is selected.
  const TFoundLocation* Selected() const;

  TMapDocument& document_;
};

}  // namespace vr
