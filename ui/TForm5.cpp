#include "ui/TForm5.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "ui/QtText.h"

namespace vr {
namespace {

constexpr int kPanelHeight = 46;
constexpr int kMemoHeight = 121;
constexpr int kEditRightGap = 12;

}  // namespace

QString TForm5::LastQuery = ToQString(u8"слова или части слов для поиска");

TForm5::TForm5(TMapDocument& document, QWidget* parent)
    : QDialog(parent, Qt::Tool), document_(document) {
  setObjectName("Form5");
  setWindowTitle(ToQString(u8"Поиск объектов на карте по их описанию"));
  setFont(parent->font());
  setSizeGripEnabled(true);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Label1 = new QLabel(ToQString(u8"Ключевые слова через пробел"), Panel1);
  Label1->setObjectName("Label1");
  Label1->move(8, 5);
  Label1->adjustSize();
  Edit1 = new QLineEdit(Panel1);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(8, 20, 100, 21);

  Found = new TFoundModel(this);
  Grid = new QTableView(this);
  Grid->setObjectName("Grid");
  Grid->setModel(Found);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setWordWrap(false);
  // Every row is as high as the others: the grid need not measure a single
  // one of a hundred thousand rows.
  Grid->verticalHeader()->hide();
  Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid->verticalHeader()->setDefaultSectionSize(18);
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Grid->horizontalHeader()->setStretchLastSection(false);
  Grid->horizontalHeader()->setHighlightSections(false);
  Grid->setColumnWidth(0, LocationColumnWidth());
  Grid->setColumnWidth(1, 282);
  // Tab leaves the list for the memo instead of walking its cells; Enter on
  // a row goes there.
  Grid->setTabKeyNavigation(false);
  Grid->installEventFilter(this);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // What is typed here is kept nowhere: a tab in it is worth less than the
  // way back to the edit.
  Memo1->setTabChangesFocus(true);

  connect(Edit1, &QLineEdit::textChanged, this, &TForm5::Edit1Change);
  connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TForm5::GridClick);
  connect(Grid, &QTableView::doubleClicked, this, &TForm5::GridDblClick);
  setMinimumSize(MinimumSize());
  resize(380, 440);
  FormResize();
  FormCreate();
}

void TForm5::FormCreate() { Edit1->setText(LastQuery); }

int TForm5::LocationColumnWidth() const {
  // The widest location there is, measured as the grid's style lays out a
  // cell, and the grid line; and the column's title.
  QStyleOptionViewItem cell;
  cell.initFrom(Grid);
  cell.font = Grid->font();
  cell.fontMetrics = Grid->fontMetrics();
  cell.features = QStyleOptionViewItem::HasDisplay;
  cell.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  cell.text = "[-180/-180]";
  const int widest =
      Grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), Grid).width() + 1;
  return std::max({57, widest, Grid->horizontalHeader()->sectionSizeHint(0)});
}

QSize TForm5::MinimumSize() const {
  // The label and a usable edit beside nothing else; a header and two rows
  // of the list between the top strip and the memo.
  const int width = Label1->x() + Label1->sizeHint().width() + kEditRightGap;
  const int grid = Grid->horizontalHeader()->sizeHint().height() + 2 * 18 + 2 * Grid->frameWidth();
  return QSize(width, kPanelHeight + grid + kMemoHeight);
}

void TForm5::Edit1Change() {
  LastQuery = Edit1->text();
  Found->SetRows(FindDescriptions(document_.Map(), SplitKeywords(QStringToCp1251(LastQuery))));
  // Selecting the first row shows its description; with none, the memo empties.
  if (Found->rowCount() > 0) Grid->setCurrentIndex(Found->index(0, 0));
  else GridClick();
}

const TFoundLocation* TForm5::Selected() const {
  const QModelIndex current = Grid->currentIndex();
  return current.isValid() ? Found->Row(current.row()) : nullptr;
}

void TForm5::GridClick() {
  Memo1->clear();
  const TFoundLocation* found = Selected();
  if (found == nullptr) return;
  QStringList lines;
  for (const std::string_view line : document_.Map().Lines(found->X, found->Y))
    lines << Cp1251ToQString(line);
  Memo1->setPlainText(lines.join('\n'));
}

void TForm5::GridDblClick() {
  const TFoundLocation* found = Selected();
  if (found == nullptr) return;
  // As listed: a location of column or row -180 stays -180.
  TViewState& view = document_.View;
  view.ViewCenterX = view.CurrentX = found->X;
  view.ViewCenterY = view.CurrentY = found->Y;
  document_.ViewChanged(TChange::View);
  accept();
}

void TForm5::FormResize() {
  const int w = width(), h = height();
  Panel1->setGeometry(0, 0, w, kPanelHeight);
  Edit1->resize(Panel1->width() - Edit1->x() - kEditRightGap, Edit1->height());
  Grid->setGeometry(0, kPanelHeight, w, std::max(0, h - kPanelHeight - kMemoHeight));
  Memo1->setGeometry(0, h - kMemoHeight, w, kMemoHeight);
}

void TForm5::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window gets its focus without a Tab, which would select: the first
  // key typed must replace the last query, not add to it.
  // A window brought back from the task bar keeps what it had.
  if (event->spontaneous()) return;
  Edit1->setFocus();
  Edit1->selectAll();
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      GridDblClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm5::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

}  // namespace vr
