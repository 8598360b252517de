#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "TFakeDialogs.h"
#include "TWorkDir.h"
#include "ui/TForm1.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vr::test {

// A main window of 1000 x 700 client pixels at scale 20, shown and active,
// started in an empty working directory: the view centre is 0/0, so
// location (x, y) has its top-left pixel at window (662 + 20x, 359 + 20y).
class TFormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>(dialogs, files);
    form->resize(1000, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_EQ(form->width(), 1000);
  }
  void TearDown() override { form.reset(); }

  // The middle of a location's cell on the window, for the current view.
  QPoint At(int x, int y) const {
    const TGeometry g(form->width(), form->height(), form->Settings.Scale, form->View);
    const int s = g.Scale;
    return QPoint(g.WindowColumnLeft(x) + s / 2, g.WindowRowTop(y) + s / 2);
  }
  // The widget that the window system hands a press at this window point to.
  QWidget* Under(QPoint p) const {
    QWidget* w = form->childAt(p);
    return w ? w : form.get();
  }
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QWidget* w = Under(p);
    QTest::mouseClick(w, b, Qt::NoModifier, w->mapFrom(form.get(), p));
  }
  // Press, release, double click, release, as a real double click arrives.
  void DoubleClick(QPoint p) {
    QWidget* w = Under(p);
    const QPoint at = w->mapFrom(form.get(), p);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
  }
  // The middle of a control, in window pixels.
  QPoint CentreOf(const QWidget* control) const {
    return control->mapTo(form.get(), control->rect().center());
  }
  // Delivered at once; a moved cursor reaches a real X server too late.
  void Hover(QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, form->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form.get(), &move);
  }
  // The open menu takes the release, as it does on the screen.
  void RightPress(QPoint p) {
    QWidget* w = Under(p);
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, w->mapFrom(form.get(), p));
  }
  // The pressed widget keeps the mouse until the release.
  void Drag(QPoint from, QPoint to) {
    QWidget* w = Under(from);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, w->mapFrom(form.get(), from));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, w->mapFrom(form.get(), to));
  }
  // A window as the screen hands it the keyboard: its focus widget takes the
  // focus for the window's activation, not for a Tab. Done here, as an X
  // server without a window manager never activates a new window.
  static void Activate(QWidget& window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(QApplication::activeWindow(), &window);
  }
  // A key as the user presses it: to whatever has the focus.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the focus";
    QTest::keyClick(focused, key, modifiers);
  }
  static void TypeKeys(const QString& text) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the focus";
    QTest::keyClicks(focused, text);
  }
  // A test lays out its map in place, as a map file would have given it;
  // the window edits it only through the document.
  TMap& map() { return const_cast<TMap&>(form->Map()); }
  bool modified() const { return form->Document().Modified(); }
  // The map as it is counts as saved: the point edits are counted from. The
  // copy goes elsewhere, and the map keeps its file.
  void MarkSaved() {
    const std::string file = form->Settings.FileName;
    const TSaveResult saved = form->Document().Save(elsewhere / "saved.rqm");
    form->Settings.FileName = file;
    ASSERT_TRUE(saved.Saved);
  }
  QRgb SurfacePixel(int x, int y) const { return form->Images().Surface.pixel(x, y); }

  TWorkDir work;
  TTempDir elsewhere;
  TFakeDialogs dialogs;
  TFaultyFileSystem files;  // the machine's, until a test makes a step fail
  std::unique_ptr<TForm1> form;
};

}  // namespace vr::test
