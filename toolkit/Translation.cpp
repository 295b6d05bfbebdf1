#include "toolkit/Translation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

void LoadJapaneseTranslation(QApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}
