// The search window while typing, over the map of SearchBenchMap.h: one
// change of the keyword edit (the search, the grid given its rows, the first
// row selected and its description shown, the grid painted), beside the
// search alone in the same iteration. What the window adds is the cost of
// filling the grid; it must stay small beside the search even when the query
// lists nearly every location. A summary is printed when the program ends.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SearchBenchMap.h"
#include "ui/QtText.h"
#include "ui/TForm1.h"
#include "ui/TForm5.h"

namespace vr {
namespace {

// Never asked anything: the main window starts in an empty folder.
class TSilentDialogs final : public TDialogs {
 public:
  void ShowMessage(QWidget*, const QString&) override {}
  bool Confirm(QWidget*, const QString&) override { return false; }
  TAnswer Ask(QWidget*, const QString&) override { return TAnswer::Cancel; }
  QStringList OpenFileNames(QWidget*, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
  std::optional<QColor> PickColor(QWidget*, const QColor&) override { return std::nullopt; }
  int ShowModal(QDialog&) override { return 0; }
};

struct TSummaryLine {
  std::string query, text;
};

std::vector<TSummaryLine>& Summary() {
  static std::vector<TSummaryLine> lines;
  return lines;
}

void Typing(benchmark::State& state, const char8_t* typed) {
  static TSilentDialogs dialogs;
  static TForm1* const main = [] {
    auto* form = new TForm1(dialogs);
    const auto load = [form](const std::string& path) {
      return form->Document().LoadWholeMap(path).Message.empty();
    };
    if (!bench::LoadSearchBenchMap(load)) {
      std::fprintf(stderr, "ui_bench: cannot write and read the map file\n");
      std::exit(1);
    }
    return form;
  }();
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(typed));
  // Two texts that give the same keywords: each keystroke lists the same rows.
  const QString texts[2] = {text, text + " "};
  TForm5 window(main->Document(), main);
  window.show();
  QApplication::processEvents();
  double windowTotal = 0, searchTotal = 0;
  int k = 0;
  for (auto _ : state) {
    double t0 = bench::ThreadSeconds();
    window.Edit1->setText(texts[k++ % 2]);
    window.Grid->viewport()->repaint();
    const double typing = bench::ThreadSeconds() - t0;
    t0 = bench::ThreadSeconds();
    benchmark::DoNotOptimize(FindDescriptions(main->Map(), SplitKeywords(QStringToCp1251(text))));
    const double search = bench::ThreadSeconds() - t0;
    state.SetIterationTime(typing);
    windowTotal += typing;
    searchTotal += search;
  }
  const double n = static_cast<double>(state.iterations());
  const int rows = window.Found->rowCount();
  state.counters["rows"] = rows;
  state.counters["search_ms"] = 1e3 * searchTotal / n;
  state.counters["grid_ms"] = 1e3 * (windowTotal - searchTotal) / n;
  char line[200];
  std::snprintf(line, sizeof line,
                "typing \"%s\": %d rows, window %.2f ms, search alone %.2f ms, grid %.2f ms (%.0f%%)\n",
                reinterpret_cast<const char*>(typed), rows, 1e3 * windowTotal / n,
                1e3 * searchTotal / n, 1e3 * (windowTotal - searchTotal) / n,
                100.0 * (windowTotal - searchTotal) / windowTotal);
  const std::string query = reinterpret_cast<const char*>(typed);
  for (TSummaryLine& l : Summary())
    if (l.query == query) {
      l.text = line;
      return;
    }
  Summary().push_back({query, line});
}

void BM_SearchWindowTyping(benchmark::State& state) { Typing(state, u8"шахта ёж"); }
BENCHMARK(BM_SearchWindowTyping)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

void BM_SearchWindowListingMost(benchmark::State& state) { Typing(state, u8"а"); }
BENCHMARK(BM_SearchWindowListingMost)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vr

int main(int argc, char** argv) {
  // The main window reads and writes its files in the folder it starts in.
  std::string dir = (std::filesystem::temp_directory_path() / "vr-ui-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return 1;
  std::filesystem::current_path(dir);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!vr::Summary().empty()) {
    std::printf("\n---- search window summary ----\n");
    for (const auto& l : vr::Summary()) std::printf("%s", l.text.c_str());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
