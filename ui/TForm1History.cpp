// Undo and redo: the context menu's entries and their keys.
#include <QApplication>
#include <QKeyEvent>

#include "ui/QtText.h"
#include "ui/TForm1.h"

namespace vr {
namespace {

// Ctrl+Z undoes; IsHistoryKey checks these and kRedoKeys together, so a key added here is also
// kept from Edit1 and the radiation box.
const QList<QKeySequence> kUndoKeys{QKeySequence(Qt::CTRL | Qt::Key_Z)};
// Two redo keys, so Ctrl+Shift+Z and Ctrl+Y both reach RedoClick.
const QList<QKeySequence> kRedoKeys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                    QKeySequence(Qt::CTRL | Qt::Key_Y)};

}  // namespace

void TForm1::BuildHistoryActions() {
  undo1 = PopupMenu1->addAction(ToQString(u8"Отменить"));
  undo1->setObjectName("undo1");
  undo1->setShortcuts(kUndoKeys);
  redo1 = PopupMenu1->addAction(ToQString(u8"Повторить"));
  redo1->setObjectName("redo1");
  redo1->setShortcuts(kRedoKeys);
  // Also without the menu open.
  addAction(undo1);
  addAction(redo1);
  connect(undo1, &QAction::triggered, this, &TForm1::UndoClick);
  connect(redo1, &QAction::triggered, this, &TForm1::RedoClick);
  UpdateHistoryActions();
}

void TForm1::UpdateHistoryActions() {
  if (undo1 == nullptr) return;  // a resize while the window is being built
  const TMapHistory& history = document_.History();
  const TMapStep* undo = history.NextUndo();
  const TMapStep* redo = history.NextRedo();
  // A step whose Text is X shows as "Отменить: X"; with no step, only the bare word.
  undo1->setText(undo ? ToQString(u8"Отменить: ") + QString::fromStdString(undo->Text)
                      : ToQString(u8"Отменить"));
  redo1->setText(redo ? ToQString(u8"Повторить: ") + QString::fromStdString(redo->Text)
                      : ToQString(u8"Повторить"));
  // A disabled action also ignores its shortcut, so Ctrl+Z with nothing to undo does nothing.
  undo1->setEnabled(undo != nullptr);
  redo1->setEnabled(redo != nullptr);
}

bool TForm1::TextHasTheKeys() const {
  const QWidget* focused = QApplication::focusWidget();
  // In the key catcher, the radiation box and that box's inner editor, the keys belong to the map,
  // as eventFilter arranges.
  if (focused == nullptr || focused == Edit1 || focused == Side.spRadiation ||
      focused == Side.spRadiation->Editor())
    return false;
  return qobject_cast<const QLineEdit*>(focused) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(focused) != nullptr;
}

bool TForm1::IsHistoryKey(const QKeyEvent& key) {
  const QKeySequence pressed(key.keyCombination());
  for (const QKeySequence& k : kUndoKeys + kRedoKeys)
    if (k == pressed) return true;
  return false;
}

void TForm1::UndoClick() {
  // While a text box has the keys, its own undo takes them and the map's history is left alone.
  if (TextHasTheKeys()) return;
  document_.Undo();
}

void TForm1::RedoClick() {
  if (TextHasTheKeys()) return;
  document_.Redo();
}

}  // namespace vr
