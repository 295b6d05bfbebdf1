// What the video and the GIF writer share: their calls fail the same way
// and leave nothing behind. Each test is one table over both writers.
#include "export/GifWriter.h"
#include "export/VideoWriter.h"

#include "BoardPictures.h"
#include "ExternalTools.h"

#include <QtTest>

#include <functional>

namespace {

// One of the two writers behind the calls they share, with the sizes that
// it takes and refuses.
struct Writer {
    // The numbers are width, height and fps, in this order; the last argument receives the error
    // text.
    std::function<bool(const QString &, int, int, int, QString *)> open;
    std::function<bool(const QImage &, QString *)> write;
    std::function<bool(QString *)> finish;
    std::function<void()> cancel;
    QString extension;
    QSize size;
    int fps;
    QSize refused;   // a size open() refuses
};

// Wraps a concrete writer so that one test body can serve both kinds. The lambdas hold `w` by
// reference, so the result must not outlive it. The braces fill Writer's members in the order of
// their declaration.
template <class W>
Writer over(W &w, const char *extension, QSize size, int fps, QSize refused)
{
    return {[&w](const QString &p, int width, int height, int f, QString *e) { return w.open(p, width, height, f, e); },
            [&w](const QImage &picture, QString *e) { return w.write(picture, e); },
            [&w](QString *e) { return w.finish(e); },
            [&w] { w.cancel(); },
            QString::fromLatin1(extension), size, fps, refused};
}

// Runs `test` on a fresh writer of the row's kind.
void withWriter(const std::function<void(Writer &)> &test)
{
    // Reads the current row, so a test that calls withWriter needs the "kind" column from kinds().
    QFETCH(QString, kind);
    if (kind == QLatin1String("video")) {
        // Lives until the end of this block, after the test body has returned.
        // abandonedWriter_leavesNothing relies on its destruction here.
        VideoWriter w;
        // H.264 in 4:2:0 takes only even sides.
        Writer any = over(w, ".mp4", {640, 360}, 30, {825, 464});
        test(any);
    } else {
        GifWriter w;
        // GIF stores each side in 16 bits, so 65535 is the limit and 70000 is refused. The odd
        // width of 825, which the video writer refuses, is accepted here.
        Writer any = over(w, ".gif", {825, 464}, 15, {70000, 464});
        test(any);
    }
}

QImage pictureFor(const Writer &w, double phase)
{
    return BoardPictures::picture(w.size, phase);
}

} // namespace

class TestWriters : public QObject {
    Q_OBJECT
private slots:
    void missingFolder_failsAndLeavesNothing_data() { kinds(); }
    void missingFolder_failsAndLeavesNothing();
    void cancel_leavesNothing_data() { kinds(); }
    void cancel_leavesNothing();
    void abandonedWriter_leavesNothing_data() { kinds(); }
    void abandonedWriter_leavesNothing();
    void wrongPictureSize_failsAndLeavesNothing_data() { kinds(); }
    void wrongPictureSize_failsAndLeavesNothing();
    void sizeOutOfRange_isRefused_data() { kinds(); }
    void sizeOutOfRange_isRefused();
    void finishWithoutPictures_failsAndLeavesNothing_data() { kinds(); }
    void finishWithoutPictures_failsAndLeavesNothing();

private:
    // The rows for each test in this class. It stands outside the slots, so QtTest doesn't run it
    // as a test of its own.
    static void kinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("video") << QStringLiteral("video");
        QTest::newRow("GIF") << QStringLiteral("GIF");
    }
};

void TestWriters::missingFolder_failsAndLeavesNothing()
{
    // A failing QVERIFY returns only from the lambda, so in most tests the whole body, folder
    // included, sits inside it.
    withWriter([](Writer &w) {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!w.open(dir.filePath("gone/play" + w.extension), w.size.width(), w.size.height(), w.fps, &error));
        // The message must name the missing folder in the platform's notation, hence the native
        // separators.
        QVERIFY2(error.contains(QDir::toNativeSeparators(dir.filePath("gone"))), qPrintable(error));
        QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
        // After a failed open the writer must go on refusing calls, and must not create a file
        // late.
        QVERIFY(!w.write(pictureFor(w, 1), &error));
        QVERIFY(!w.finish(&error));
        QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
    });
}

void TestWriters::cancel_leavesNothing()
{
    withWriter([](Writer &w) {
        QTemporaryDir dir;
        QString error;
        QVERIFY2(w.open(dir.filePath("play" + w.extension), w.size.width(), w.size.height(), w.fps, &error),
                 qPrintable(error));
        // Phases 1.0 to 1.9, so the writer gets moving pictures and not repeats of one.
        for (int i = 0; i < 10; ++i)
            QVERIFY2(w.write(pictureFor(w, 1 + i / 10.0), &error), qPrintable(error));
        // Shows that there is something for cancel to remove: until the export ends, the pictures
        // go to a temporary file in the target folder.
        QCOMPARE(ExternalTools::leftovers(dir.path()).size(), 1); // the temporary, hidden
        w.cancel();
        QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
        // Cancelling ends the export for good; a later finish must not bring the file back.
        QVERIFY(!w.finish(&error));
    });
}

void TestWriters::abandonedWriter_leavesNothing()
{
    // Declared outside the lambda, unlike in the other tests, because the folder has to be still
    // there after the writer is destroyed.
    QTemporaryDir dir;
    withWriter([&dir](Writer &w) {
        QString error;
        QVERIFY2(w.open(dir.filePath("play" + w.extension), w.size.width(), w.size.height(), w.fps, &error),
                 qPrintable(error));
        for (int i = 0; i < 5; ++i)
            QVERIFY2(w.write(pictureFor(w, 1), &error), qPrintable(error));
    });
    // By now withWriter has returned and the writer is gone, without finish or cancel having been
    // called. Its destruction alone must have removed the temporary file.
    QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
}

void TestWriters::wrongPictureSize_failsAndLeavesNothing()
{
    withWriter([](Writer &w) {
        QTemporaryDir dir;
        QString error;
        QVERIFY(w.open(dir.filePath("play" + w.extension), w.size.width(), w.size.height(), w.fps, &error));
        // A picture of the right size goes first, so the refusal below concerns the second one's
        // size and comes in the middle of an export.
        QVERIFY(w.write(pictureFor(w, 1), &error));
        QVERIFY(!w.write(BoardPictures::picture(QSize(320, 180), 1), &error));
        QVERIFY2(error.contains("320×180"), qPrintable(error));
        // One refused picture spoils the export: finish fails although a good picture was written,
        // and the temporary disappears without a call to cancel.
        QVERIFY(!w.finish(&error));
        QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
    });
}

void TestWriters::sizeOutOfRange_isRefused()
{
    withWriter([](Writer &w) {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!w.open(dir.filePath("play" + w.extension), w.refused.width(), w.refused.height(), w.fps, &error));
        // The message has to give the refused size, for example 825×464 for the video.
        QVERIFY2(error.contains(QStringLiteral("%1×%2").arg(w.refused.width()).arg(w.refused.height())), qPrintable(error));
        QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
    });
}

void TestWriters::finishWithoutPictures_failsAndLeavesNothing()
{
    withWriter([](Writer &w) {
        QTemporaryDir dir;
        QString error;
        QVERIFY(w.open(dir.filePath("play" + w.extension), w.size.width(), w.size.height(), w.fps, &error));
        // Opening succeeded, so it is finish that must notice that no picture came, report it and
        // clean up.
        QVERIFY(!w.finish(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
    });
}

QTEST_MAIN(TestWriters)
#include "test_writers.moc"
