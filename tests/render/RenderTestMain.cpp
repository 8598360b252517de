#include <QGuiApplication>
#include <gtest/gtest.h>

// The render tests build QImages, fonts and pixmaps, which need a GUI
// application; run them with QT_QPA_PLATFORM=offscreen when headless.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
