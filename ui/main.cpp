#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/Application.h"
#include "ui/CommandLine.h"
#include "ui/QtText.h"
#include "ui/QtTranslation.h"
#include "ui/TDialogs.h"
#include "ui/TForm1.h"

namespace {

void Print(const vr::Utf8& text, std::FILE* to) { std::fwrite(text.data(), 1, text.size(), to); }

}  // namespace

int main(int argc, char** argv) {
  // Read before the toolkit starts: the help and the version need no display.
  const vr::TCommandLine line = vr::ParseCommandLine({argv + 1, argv + argc});
  switch (line.Action) {
    case vr::TCommandLine::TAction::Help:
      Print(vr::HelpText(), stdout);
      return 0;
    case vr::TCommandLine::TAction::Version:
      Print(vr::VersionText(), stdout);
      return 0;
    case vr::TCommandLine::TAction::Refuse:
      Print(line.Error, stderr);
      return 2;
    case vr::TCommandLine::TAction::Run:
      break;
  }
  // Without a display the toolkit would abort with a trace; say it plainly.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "vi rer needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set.\n");
    return 1;
  }
  // Named from the folder the program was started in, before it moves.
  const std::string startFile = vr::StartFilePath(line.File);
  // The toolkit sees only the program's name: the rest was ours.
  int toolkitArgc = 1;
  QApplication app(toolkitArgc, argv);
  vr::SetUpApplication();
  // The standard dialogs speak the language of the rest of the window.
  const auto translation = vr::LoadQtTranslation(QLocale::system());
  vr::TQtDialogs dialogs;
  if (line.DataFolder) {
    const auto problem = vr::EnterDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (problem) {
      dialogs.ShowMessage(nullptr, vr::ToQString(*problem));
      return 1;
    }
  }
  vr::TForm1 form(dialogs, vr::LocalFileSystem(), startFile);
  form.showMaximized();
  return app.exec();
}
