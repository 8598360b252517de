/*
 * Checks LoadQtTranslation: for a Russian locale it returns a translator under which Qt's own
 * strings and standard dialog buttons are Russian for as long as it lives, and for locales Qt has
 * no translation for it returns null. Yes() reads Qt's own "&Yes" string, showing whether any
 * translation is in effect.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include "ui/QtTranslation.h"

namespace vr {
namespace {

QString Yes() { return QCoreApplication::translate("QPlatformTheme", "&Yes"); }

TEST(QtTranslationTest, ARussianSystemGetsRussianStandardButtons) {
  {
    const auto translation = LoadQtTranslation(QLocale("ru_RU"));
    // The message names the file this test needs installed.
    ASSERT_NE(translation, nullptr) << "qtbase_ru.qm of qt6-translations-l10n";
    EXPECT_EQ(Yes(), QString::fromUtf8("&Да"));
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel |
                         QDialogButtonBox::Open);
    const std::pair<QDialogButtonBox::StandardButton, const char*> texts[] = {
        {QDialogButtonBox::Yes, "&Да"},
        {QDialogButtonBox::No, "&Нет"},
        {QDialogButtonBox::Cancel, "Отмена"},
        {QDialogButtonBox::Open, "Открыть"},
    };
    for (const auto& [button, text] : texts)
      EXPECT_EQ(box.button(button)->text().remove('&'), QString::fromUtf8(text).remove('&'));
  }
  // The returned object went out of scope with the block above, and with it the translation.
  EXPECT_EQ(Yes(), "&Yes") << "the translation goes with its translator";
}

TEST(QtTranslationTest, ALanguageQtHasNoTranslationForLoadsNothing) {
  EXPECT_EQ(LoadQtTranslation(QLocale(QLocale::Zulu, QLocale::SouthAfrica)), nullptr);
  EXPECT_EQ(LoadQtTranslation(QLocale::c()), nullptr);
  EXPECT_EQ(Yes(), "&Yes");
}

}  // namespace
}  // namespace vr
