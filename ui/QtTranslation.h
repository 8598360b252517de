#pragma once
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace vr {

// Qt's own texts (the buttons and labels of the message, file and colour
// dialogs) in the language of `locale`, installed in the application until
// the returned translator is destroyed. Nothing, and no complaint, when Qt
// has no translation for that language: its texts stay English.
std::unique_ptr<QTranslator> LoadQtTranslation(const QLocale& locale);

}  // namespace vr
