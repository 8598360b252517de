#pragma once
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

#include "ui/TCheckListBox.h"
#include "ui/TClickLabel.h"
#include "ui/TRadiationSpin.h"

namespace vr {

// The location editing controls below the minimap.
struct TSidePanel {
  QFrame* Panel1 = nullptr;
  TCheckListBox* CheckListBox1 = nullptr;  // road, dome, mine, portal, buildings
  QLabel* Label1 = nullptr;
  TRadiationSpin* spRadiation = nullptr;
  TClickLabel* imgEmpty = nullptr;
  // Indexed by terrain: Ground0 "Прочее" .. Ground3 "Песок".
  std::array<QPushButton*, 4> Ground{};
  QLabel* Label3 = nullptr;
  QLineEdit* eX = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* eY = nullptr;
  TCheckListBox* CheckListBox2 = nullptr;  // the four kinds of monsters
  QLabel* Label2 = nullptr;
  QComboBox* cbDanger = nullptr;
};

// The description lines and the mark toggle.
struct TDescriptionPanel {
  QFrame* Panel2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  TClickLabel* Panel7 = nullptr;
  QLabel* imgAsterisk = nullptr;
};

TSidePanel BuildSidePanel(QWidget* form);
TDescriptionPanel BuildDescriptionPanel(QWidget* form);

}  // namespace vr
