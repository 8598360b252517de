/*
 * Builds the QApplication, runs SetUpApplication, then runs every registered test.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "ui/Application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vr::SetUpApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
