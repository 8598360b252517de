#include <QMessageBox>
#include <memory>

#include "TFormFixture.h"
#include "render/AppIcon.h"
#include "ui/TForm2.h"
#include "ui/TForm4.h"
#include "ui/TForm5.h"
#include "ui/TFormPicture.h"
#include "ui/TFormSetup.h"

namespace vr {
namespace {

using AppIconTest = test::TFormFixture;

QImage Pixels(const QIcon& icon, int size) {
  return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The window frames, the task bar and the window switcher take the size they
// need from the icon; each is the drawing at that size, not a scaled copy.
TEST_F(AppIconTest, EveryWindowShowsTheProgramsIconInEverySize) {
  TFormSetup setup(dialogs, form.get());
  TFormPicture picture(QSize(10, 10), form.get());
  TForm2 information(form.get());
  TForm4 route(form.get());
  TForm5 search(form->Document(), form.get());
  QMessageBox message(form.get());
  const std::pair<const char*, QWidget*> windows[] = {
      {"main", form.get()},        {"settings", &setup}, {"picture", &picture},
      {"information", &information}, {"route", &route},  {"search", &search},
      {"message", &message}};
  for (const auto& [name, window] : windows) {
    SCOPED_TRACE(name);
    const QIcon icon = window->windowIcon();
    ASSERT_EQ(icon.availableSizes().size(), static_cast<qsizetype>(kAppIconSizes.size()));
    for (const int size : kAppIconSizes) {
      SCOPED_TRACE(size);
      EXPECT_TRUE(Pixels(icon, size) == DrawAppIcon(size));
    }
  }
}

}  // namespace
}  // namespace vr
