// Main map, animation and minimap, each beside the time to fill one image of
// the size it produces and copy it onto another with QPainter, run in the
// same process so that the ratio does not depend on the machine.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/map/TMap.h"
#include "core/view/MinimapGeometry.h"
#include "core/view/Settings.h"
#include "core/view/TGeometry.h"
#include "render/TMapRenderer.h"
#include "render/TMapSprites.h"
#include "render/TMinimapRenderer.h"
#include "render/TMinimapRulers.h"
#include "render/TTarget.h"
#include "render/TTerrainTiles.h"
#include "render/pictures/TPictures.h"

namespace vr {
namespace {

constexpr int kClientWidth = 3840, kClientHeight = 2160, kScale = 15;

// Every location explored, with a dense road grid, icons of every kind and a
// route across the view.
std::unique_ptr<TMap> BusyMap() {
  auto map = std::make_unique<TMap>();
  for (int x = -180; x <= 180; ++x)
    for (int y = -180; y <= 180; ++y) {
      map->SetUnexplored(x, y, false);
      map->SetTerrain(x, y, (x * 7 + y * 3) & 3);
      map->SetRoad(x, y, x % 4 == 0 || y % 4 == 0 || (x + y) % 9 == 0);
      map->SetDome(x, y, (x + 2 * y) % 23 == 0);
      map->SetRadiation(x, y, (x * y) % 5 == 0 ? (x + y + 400) % 64 : 0);
      map->SetBuildings(x, y, (x + y) % 7 == 0);
      map->SetDanger(x, y, (x * 3 + y) & 15);
      map->SetMine(x, y, (x - y) % 11 == 0);
      map->SetMark(x, y, (x + 3 * y) % 13 == 0 ? 1 : 0);
      map->SetPortal(x, y, (2 * x + y) % 17 == 0);
      if (x == y || y == 10) map->Route(x, y) = -1;
    }
  return map;
}

struct TScene {
  std::unique_ptr<TMap> map = BusyMap();
  TSettings settings;
  TTerrainTiles tiles;
  TMapSprites sprites{Pictures()};
  TMinimapRulers rulers;
  TViewState view;
  QImage window{kClientWidth, kClientHeight, QImage::Format_RGB32}, imgMini;
  QImage imgPart{Geometry().W, Geometry().H, QImage::Format_RGB32};

  TScene() {
    SetDefaultSettings(settings);
    settings.Scale = kScale;
    tiles = TTerrainTiles(Pictures().Image0, settings);
    view.CurrentX = 3;
    view.MarkerX = -2;
    window.fill(Qt::gray);
  }
  TMapRenderer Map() const { return TMapRenderer(*map, settings, tiles, sprites); }
  TMinimapRenderer Minimap() const { return TMinimapRenderer(*map, settings, rulers); }
  TGeometry Geometry() const { return TGeometry(kClientWidth, kClientHeight, kScale, view); }

  // Drawn as the window draws it: the composed map, which the animation
  // restores from, and the map at its place on the window.
  void DrawMap(const TMapRenderer& r, QRect area) {
    r.DrawMap(Geometry(), view, TWindowColors{}, area,
              {TTarget{imgPart, {}}, TTarget{window, QPoint(kPanelWidth, 0)}});
  }
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

void FillAndCopy(benchmark::State& state, int w, int h) {
  QImage src(w, h, QImage::Format_RGB32), dst(w, h, QImage::Format_RGB32);
  dst.fill(Qt::black);
  int k = 0;
  for (auto _ : state) {
    src.fill(qRgb(k & 255, 100, 50));
    ++k;
    QPainter p(&dst);
    p.drawImage(0, 0, src);
    p.end();
    benchmark::DoNotOptimize(dst.constBits());
  }
}

void BM_DrawMap(benchmark::State& state) {
  TScene& s = Scene();
  const TMapRenderer r = s.Map();
  const TGeometry g = s.Geometry();
  for (auto _ : state) {
    s.DrawMap(r, QRect(0, 0, g.W, g.H));
    benchmark::DoNotOptimize(s.window.constBits());
  }
}

// One location's road switched on and off, with what the window redraws for
// it: its cells on the main map and its minimap pixel on the panel.
void BM_RedrawOneLocation(benchmark::State& state) {
  TScene& s = Scene();
  const TMapRenderer map = s.Map();
  const TMinimapRenderer minimap = s.Minimap();
  const TGeometry g = s.Geometry();
  s.DrawMap(map, QRect(0, 0, g.W, g.H));
  minimap.BuildMinimap(s.imgMini);
  const TLocation where{3, 4};
  s.view.MiniOriginX = s.view.MiniOriginY = 0;  // the location in the minimap window
  for (auto _ : state) {
    s.map->SetRoad(where.X, where.Y, !s.map->HasRoad(where.X, where.Y));
    for (const QRect& r : TMapRenderer::LocationArea(g, where)) s.DrawMap(map, r);
    if (minimap.RedrawLocation(s.imgMini, where))
      if (const std::optional<QPoint> pixel = TMinimapRenderer::PanelPixel(s.view, where))
        minimap.DrawMinimapPanel(g, s.view, TWindowColors{}, s.imgMini, QRect(*pixel, QSize(1, 1)),
                                 TTarget{s.window, QPoint(0, kMiniPanelTop)});
    benchmark::DoNotOptimize(s.window.constBits());
  }
}

void BM_DrawMap_FillAndCopy(benchmark::State& state) {
  const TGeometry g(kClientWidth, kClientHeight, kScale, TViewState{});
  FillAndCopy(state, g.W, g.H);  // the map image: W x H
}

void BM_AnimationTick(benchmark::State& state) {
  TScene& s = Scene();
  // 2000 cells in view with both a portal and buildings; nothing else moves.
  auto map = std::make_unique<TMap>();
  const TGeometry g(kClientWidth, kClientHeight, kScale, s.view);
  int placed = 0;
  for (int x = g.Left; x <= g.Right && placed < 2000; ++x)
    for (int y = g.Top; y <= g.Bottom && placed < 2000; y += 3, ++placed) {
      map->SetUnexplored(x, y, false);
      map->SetPortal(x, y, true);
      map->SetBuildings(x, y, true);
    }
  const TMapRenderer r(*map, s.settings, s.tiles, s.sprites);
  TViewState view = s.view;
  s.DrawMap(r, QRect(0, 0, g.W, g.H));
  int32_t tick = 0;
  for (auto _ : state) {
    view.AnimTick = tick;  // even: every animated cell is drawn
    tick = (tick + 2) % 99998;
    r.AnimationTick(g, view, s.imgPart, TTarget{s.window, QPoint(kPanelWidth, 0)});
    benchmark::DoNotOptimize(s.window.constBits());
  }
  state.counters["cells"] = placed;
}

void BM_AnimationTick_FillAndCopy(benchmark::State& state) {
  FillAndCopy(state, kClientWidth, kClientHeight);  // the window surface
}

void BM_BuildMinimap(benchmark::State& state) {
  TScene& s = Scene();
  const TMinimapRenderer r = s.Minimap();
  for (auto _ : state) {
    r.BuildMinimap(s.imgMini);
    benchmark::DoNotOptimize(s.imgMini.constBits());
  }
}

void BM_BuildMinimap_FillAndCopy(benchmark::State& state) {
  FillAndCopy(state, kMiniImageSize, kMiniImageSize);
}

BENCHMARK(BM_DrawMap)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RedrawOneLocation)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_DrawMap_FillAndCopy)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BuildMinimap)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BuildMinimap_FillAndCopy)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_AnimationTick)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_AnimationTick_FillAndCopy)->Unit(benchmark::kMicrosecond)->Repetitions(5);

constexpr double kOneLocationGoal = 0.05;

// Keeps every run's time so that the ratios can be printed at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  // The machine may be shared, so the ratios use CPU time, and the median of
  // the repetitions where there are several.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Iteration && !times_.count(name + "/median"))
        times_[name] = run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name + "/median"] = 0;
        times_[name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    const struct {
      const char* name;
      double goal;
    } goals[] = {{"BM_DrawMap", 4}, {"BM_BuildMinimap", 2}, {"BM_AnimationTick", 2}};
    std::printf("\n%-18s %12s %14s %7s %5s  (CPU time)\n", "", "time (us)", "fill+copy (us)",
                "ratio", "goal");
    for (const auto& g : goals) {
      const auto a = times_.find(g.name);
      const auto b = times_.find(std::string(g.name) + "_FillAndCopy");
      if (a == times_.end() || b == times_.end() || b->second <= 0) continue;
      const double ratio = a->second / b->second;
      std::printf("%-18s %12.1f %14.1f %7.2f %5.0f %s\n", g.name, a->second, b->second, ratio,
                  g.goal, ratio <= g.goal ? "met" : "MISSED");
    }
    // An edit redraws what shows the location, not the map: a small part of
    // a whole drawing of the same view.
    const auto one = times_.find("BM_RedrawOneLocation");
    const auto all = times_.find("BM_DrawMap");
    if (one != times_.end() && all != times_.end() && all->second > 0) {
      const double ratio = one->second / all->second;
      std::printf("redraw-one-location/drawmap ratio: %.4f\n", ratio);
      std::printf("(goal at most %.2f: %s)\n", kOneLocationGoal,
                  ratio <= kOneLocationGoal ? "met" : "MISSED");
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace vr

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vr::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
