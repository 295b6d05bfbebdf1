// Measures the writers on a play of 20 frames, one second per move, with
// the holds: 21 s. Not a test; run by hand:
//   QT_QPA_PLATFORM=offscreen build/tests/export/korvante-export-measure
// The pictures are drawn before the clock runs (in batches, to bound the
// memory of 1080p pictures), so the times are the writers' own: the floor
// under any export, whatever draws the board.
#include "export/GifWriter.h"
#include "export/Timeline.h"
#include "export/VideoWriter.h"

#include "BoardPictures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

template <typename Writer>
static bool measure(const char *name, const QString &path, QSize size, int fps, int batch)
{
    const Timeline tl(1, 20, 1.0, fps);
    Writer writer;
    QString error;
    QElapsedTimer clock;
    qint64 writing = 0, drawing = 0;
    clock.start();
    bool ok = writer.open(path, size.width(), size.height(), fps, &error);
    writing += clock.nsecsElapsed();
    std::vector<QImage> pictures;
    for (int i = 0; ok && i < tl.count(); i += batch) {
        clock.restart();
        pictures.clear();
        for (int j = i; j < qMin(i + batch, tl.count()); ++j) {
            const Timeline::Moment m = tl.at(j);
            pictures.push_back(BoardPictures::picture(size, m.frame + m.t));
        }
        drawing += clock.nsecsElapsed();
        clock.restart();
        for (const QImage &p : pictures)
            if (!(ok = writer.write(p, &error)))
                break;
        writing += clock.nsecsElapsed();
    }
    clock.restart();
    ok = ok && writer.finish(&error);
    writing += clock.nsecsElapsed();
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(error));
        return false;
    }
    const qint64 bytes = QFileInfo(path).size();
    std::printf("%-4s %dx%d %d fps, %d pictures (%.1f s): writing %.2f s (%.2f ms a picture), "
                "%lld bytes (%.1f KB per 10 s); drawing them took %.2f s\n",
                name, size.width(), size.height(), fps, tl.count(), tl.duration(), writing / 1e9,
                writing / 1e6 / tl.count(), bytes, bytes / 1024.0 * 10 / tl.duration(), drawing / 1e9);
    return true;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const bool ok = measure<VideoWriter>("MP4", dir.filePath("play.mp4"), QSize(1920, 1080), 30, 150)
        && measure<GifWriter>("GIF", dir.filePath("play.gif"), QSize(825, 464), 15, 1000)
        // The board's own shape, the GIF's default size.
        && measure<GifWriter>("GIF", dir.filePath("board.gif"), QSize(825, 690), 15, 1000);
    return ok ? 0 : 1;
}
