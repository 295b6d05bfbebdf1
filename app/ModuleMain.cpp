#include "board/FormMAIN.h"
#include "commands/FileSizeSignal.h"
#include "model/FrameStore.h"
#include "toolkit/QtDialogs.h"
#include "toolkit/Translation.h"

#include <QApplication>

namespace {

int Main(int argc, char **argv)
{
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    LoadJapaneseTranslation(app);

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
