#include "FormMAIN.h"
#include "FrameStore.h"
#include "QtDialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's own dialogs and buttons speak Japanese like the board, whatever the
// system's locale.
void loadJapaneseTranslation(QApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

int Main(int argc, char **argv)
{
    QApplication app(argc, argv);
    loadJapaneseTranslation(app);

    FrameStore store;   // the one play, for the whole run
    QtDialogs dialogs;
    FormMAIN form(store, dialogs);
    dialogs.SetOwner(&form);
    form.show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    return Main(argc, argv);
}
