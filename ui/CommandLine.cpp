/*
 * Turns the program's arguments into one TCommandLine, supplies the help and version texts, and
 * finds and enters the user's data folder. StartFilePath has to run before EnterDataFolder,
 * because entering the folder changes the current folder that a relative FILE is resolved against.
 */
#include "ui/CommandLine.h"

#include <filesystem>
#include <system_error>

#include "ui/ProgramInfo.h"

namespace fs = std::filesystem;

namespace vr {
namespace {

// Every refusal puts "virer: " before the reason and a pointer to --help after it, ending in the
// newline that TCommandLine::Error promises.
TCommandLine Refuse(const Utf8& what) {
  TCommandLine line;
  line.Action = TCommandLine::TAction::Refuse;
  line.Error = u8"virer: " + what + u8"\nСправка: virer --help\n";
  return line;
}

// A null or empty value fails this test, just as a relative one does.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

// Arguments are read left to right. "virer --help x y" shows the help, because --help returns at
// once, while "virer x y --help" is refused at y, the second file.
TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  bool options = true;  // until "--"
  bool haveFile = false;
  for (const std::string& arg : args) {
    // After "--" every argument is a file name, even "-x", "--help" or a second "--".
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      line.Action = TCommandLine::TAction::Help;
      return line;
    } else if (options && arg == "--version") {
      line.Action = TCommandLine::TAction::Version;
      return line;
    } else if (options && arg == "--data-folder") {
      // Given twice it simply stays on, and it may come before or after FILE.
      line.DataFolder = true;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      // Also the toolkit's own options: its environment variables still work.
      return Refuse(u8"неизвестный параметр «" + PathToUtf8(arg) + u8"»");
    } else if (haveFile) {
      // A second file is refused even when it repeats the first name.
      return Refuse(u8"можно открыть только один файл карты, а не «" + PathToUtf8(line.File) +
                    u8"» и «" + PathToUtf8(arg) + u8"»");
    } else if (arg.empty()) {
      // Reached only for an argument that is really empty, such as a quoted ""; a lone "-" is a
      // file name, since the option test needs more than one character.
      return Refuse(u8"пустое имя файла карты");
    } else {
      line.File = arg;
      haveFile = true;
    }
  }
  // With no arguments the result is Run, with no file and the current folder.
  return line;
}

Utf8 HelpText() {
  return u8"Использование: virer [--data-folder] [ФАЙЛ]\n"
         u8"Карта мира Vornhal: просмотр и правка.\n"
         u8"\n"
         u8"ФАЙЛ — карта (.rqm или текстовая карта игры), которая откроется вместо\n"
         u8"текущей карты из config.cfg, как командой загрузки.\n"
         u8"\n"
         u8"  --data-folder  хранить config.cfg и карты в папке программы\n"
         u8"                 $XDG_DATA_HOME/virer (обычно ~/.local/share/virer),\n"
         u8"                 как при запуске из меню; без него — в текущей папке\n"
         u8"  -h, --help     показать эту справку и выйти\n"
         u8"  --version      показать версию и выйти\n";
}

Utf8 VersionText() { return u8"vi rer " + U8(kProgramVersion) + u8"\n"; }

// A relative path is joined to the current folder at the moment of the call: "maps/a.rqm" run from
// /home/u gives /home/u/maps/a.rqm. Whether the file exists is not checked.
std::string StartFilePath(const std::string& file) {
  if (file.empty()) return file;
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  return ec ? file : absolute.string();
}

// Example: XDG_DATA_HOME "data" with HOME "/home/u" gives /home/u/.local/share/virer.
std::optional<std::string> DataFolder(const char* xdgDataHome, const char* home) {
  // Relative values are to be ignored, so that the folder does not depend on
  // where the program happens to be started.
  if (Absolute(xdgDataHome)) return (fs::path(xdgDataHome) / "virer").string();
  if (Absolute(home)) return (fs::path(home) / ".local/share/virer").string();
  return std::nullopt;
}

std::optional<Utf8> EnterDataFolder(const char* xdgDataHome, const char* home) {
  const std::optional<std::string> folder = DataFolder(xdgDataHome, home);
  if (!folder)
    return Utf8(u8"Не найдена папка данных пользователя: ни XDG_DATA_HOME, ни HOME не задают "
                u8"абсолютный путь.");
  std::error_code ec;
  // An existing folder is no error. The folder is entered only if creating it worked, and the
  // first error is the one reported.
  fs::create_directories(*folder, ec);
  if (!ec) fs::current_path(*folder, ec);
  if (ec)
    return u8"Не удаётся работать в папке " + PathToUtf8(*folder) + u8": " + U8(ec.message());
  return std::nullopt;
}

}  // namespace vr
