#include "export/Export.h"

#include "datafile/DataFile.h"
#include "export/CommandLine.h"
#include "export/PictureWriter.h"
#include "export/Storyboard.h"
#include "files/OutputFile.h"
#include "files/Signals.h"
#include "model/FrameStore.h"
#include "scene/PlayLength.h"

#include <QFileInfo>
#include <QTextStream>

QString Export(const FrameStore &store, const ExportSettings &settings, const QString &path, const QString &title,
               const ExportProgress &progress)
{
    switch (settings.format) {
    case ExportSettings::Format::Video:
    case ExportSettings::Format::Gif:
        return WriteAnimation(store, settings, path, progress);
    case ExportSettings::Format::Picture:
        return WritePicture(store, settings, path);
    case ExportSettings::Format::Storyboard:
        return WriteStoryboard(store, settings, path, title, progress);
    }
    return {};
}

int RunExportCommand(const CommandLine &line, QTextStream &errors)
{
    const auto fail = [&errors](QString why) {
        // One line: the reader's and the writers' messages may hold breaks.
        why.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
        errors << "korvante: " << why << Qt::endl;
        return 1;
    };
    FrameStore store;
    store.CreateFrames();
    store.DataFileName = line.play;
    if (const QString why = ReadDataFile(store); !why.isEmpty())
        return fail(why);
    ExportSettings settings = line.settings;
    if (!line.framesGiven) {
        settings.first = 1;
        settings.last = scene::PlayLength(store);
    }
    // A stop signal (files/Signals.h) cancels at the next picture, or fails
    // the write it comes in; either way the output's temporary is gone.
    bool cancelled = false;
    const QString why = Export(store, settings, line.output, QFileInfo(line.play).fileName(), [&](int, int) {
        cancelled = WritingStopped();
        return !cancelled;
    });
    if (cancelled || (!why.isEmpty() && WritingStopped()))
        return fail(OutputFile::StoppedText());
    if (!why.isEmpty())
        return fail(why);
    return 0;
}
