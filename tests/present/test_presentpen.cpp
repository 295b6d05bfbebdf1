/*
 * Sends mouse and key events to the presenting view and checks the strokes, the saved pictures and
 * the resting pointer that result. Tests that need the view build their own PresentFixture, so
 * play, clock and folder are fresh, and call start before using team() or session(). The drag
 * helper makes the strokes and inkOnRow looks for them in a grab of the view or in a file read
 * back. Saves go to Documents inside the fixture's temporary folder, which some tests prepare
 * beforehand to force a particular outcome.
 */
#include "PresentFixture.h"

#include "ExternalTools.h"
#include "present/PresenterView.h"

#include <QFileInfo>
#include <QImageReader>
#include <QScopeGuard>

#include <sys/mount.h>

// The pen over the presenting view, and the screen saved as a picture.
class TestPresentPen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test runs the slot ending in _data first, then calls its namesake once for each row added
    // there.
    void drag_drawsAStrokeInThePensColour_data();
    void drag_drawsAStrokeInThePensColour();
    void aSmallTremble_isAClickNotAStroke();
    void strokes_clearedByCAndByAStep();
    void strokes_neverInASave();
    void s_savesTheScreenWithTheStrokes();
    void s_again_takesTheNextFreeName();
    void s_neverWritesThroughALink();
    void s_whereNothingCanBeWritten_saysSoAndGoesOn();
    void s_underALongJapaneseName_savesUnderANameThatFits();
    void s_onAFullDisk_saysSoAndLeavesNothing();
    void pointer_hidesAtRestAndShowsOnAMove();
    void elapsed_data();
    void elapsed();
};

namespace {

// A left drag from `from` to `to` in a few moves, as a hand draws.
void drag(QWidget *view, QPoint from, QPoint to)
{
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i) {
        // Multiplying before dividing makes the eighth move land exactly on `to`: from x 560 to
        // 760 the moves go to 585, 610 and so on up to 760.
        const QPoint at = from + (to - from) * i / 8;
        // A move has no button of its own, so the held left button is given in the buttons
        // argument.
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

// Pixels of `image` near `colour` along the row `y` between x0 and x1.
int inkOnRow(const QImage &image, int y, int x0, int x1, const QColor &colour)
{
    // Both ends count, so x 560 to 760 gives at most 201 pixels. The three channel differences are
    // added up: against pure red, (240, 10, 10) differs by 35 and counts, (240, 20, 10) by 45 and
    // does not.
    int count = 0;
    for (int x = x0; x <= x1; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 40)
            ++count;
    }
    return count;
}

// A stroke across an empty part of the caption area, far from the court.
const QPoint StrokeFrom(560, 500);
// The same y as StrokeFrom, because inkOnRow reads a single row.
const QPoint StrokeTo(760, 500);

} // namespace

void TestPresentPen::drag_drawsAStrokeInThePensColour_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QColor>("colour");
    // Key 0 means that no key is pressed, so this row checks the colour a new session starts with.
    QTest::newRow("red at the start") << 0 << Presentation::Red;
    QTest::newRow("1 red") << int(Qt::Key_1) << Presentation::Red;
    QTest::newRow("2 black") << int(Qt::Key_2) << Presentation::Black;
    QTest::newRow("3 yellow") << int(Qt::Key_3) << Presentation::Yellow;
}

void TestPresentPen::drag_drawsAStrokeInThePensColour()
{
    QFETCH(int, key);
    QFETCH(QColor, colour);
    PresentFixture p;
    p.start(2);
    if (key)
        p.key(Qt::Key(key));
    // None of the colour on the row beforehand, so what is counted after the drag is the stroke's
    // ink.
    QCOMPARE(inkOnRow(p.picture(), StrokeFrom.y(), StrokeFrom.x(), StrokeTo.x(), colour), 0);
    drag(p.team(), StrokeFrom, StrokeTo);
    QCOMPARE(p.session().Strokes().size(), 1);
    QCOMPARE(p.session().Strokes().first().colour, colour);
    // Drawn the whole way, and no step taken.
    QVERIFY(inkOnRow(p.picture(), StrokeFrom.y(), StrokeFrom.x(), StrokeTo.x(), colour) >= 190);
    // A release after a real drag must not also count as the click that steps on.
    QVERIFY(!p.session().GlideTarget());
    QCOMPARE(p.session().Frame(), 2);
}

void TestPresentPen::aSmallTremble_isAClickNotAStroke()
{
    PresentFixture p;
    p.start(1);
    // Two pixels across and one down: the press and release still count as a click, which starts
    // the glide to frame 2.
    drag(p.team(), StrokeFrom, StrokeFrom + QPoint(2, 1));
    QVERIFY(p.session().Strokes().isEmpty());
    QCOMPARE(p.session().GlideTarget(), std::optional(2));
}

void TestPresentPen::strokes_clearedByCAndByAStep()
{
    PresentFixture p;
    p.start(2);
    const QImage clean = p.picture();
    drag(p.team(), StrokeFrom, StrokeTo);
    QVERIFY(p.picture() != clean);
    p.key(Qt::Key_C);
    QVERIFY(p.session().Strokes().isEmpty());
    QCOMPARE(p.picture(), clean);

    // From frame 2 the keys lead to 3, 2, 4 and 1, so every one of them really leaves its frame.
    // Settling after each lets the next stroke begin on a standing frame.
    for (Qt::Key step : {Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_Home}) {
        drag(p.team(), StrokeFrom, StrokeTo);
        QCOMPARE(p.session().Strokes().size(), 1);
        p.key(step);
        QVERIFY2(p.session().Strokes().isEmpty(), qPrintable(QKeySequence(step).toString()));
        p.settle();
    }
}

void TestPresentPen::strokes_neverInASave()
{
    PresentFixture p;
    const QByteArray before = savedBytes(p.store);
    p.start(2);
    drag(p.team(), StrokeFrom, StrokeTo);
    p.key(Qt::Key_3);
    drag(p.team(), StrokeFrom + QPoint(0, 40), StrokeTo + QPoint(0, 40));
    p.key(Qt::Key_Escape);
    QCOMPARE(savedBytes(p.store), before);
    // Presenting again starts with a clean screen.
    p.start(2);
    QVERIFY(p.session().Strokes().isEmpty());
}

void TestPresentPen::s_savesTheScreenWithTheStrokes()
{
    PresentFixture p;
    p.start(3);
    p.key(Qt::Key_3);
    drag(p.team(), StrokeFrom, StrokeTo);
    // Grabbed before S is pressed, since the save puts its note on this same view.
    const QImage shown = p.picture();
    p.key(Qt::Key_S);
    const QString path = p.folder.filePath(QStringLiteral("Documents/giveandgo_フレーム3.png"));
    QVERIFY2(QFileInfo::exists(path), qPrintable(p.session().Note()));
    // Where it went, in the corner of the one screen.
    QVERIFY(p.session().Note().contains(QStringLiteral("保存しました")));
    QVERIFY(p.session().Note().contains(path));

    // Read back by ImageMagick: the view's size, the yellow stroke in it.
    const QString convert = ExternalTools::find(QStringLiteral("convert"));
    if (convert.isEmpty())
        QSKIP("ImageMagick's convert is missing");
    // A second decoder shows that the file is a sound PNG for other programs, not just for Qt.
    const QByteArray size = ExternalTools::run(convert, {path, QStringLiteral("-format"), QStringLiteral("%w %h"), QStringLiteral("info:")});
    QCOMPARE(size, QByteArray::number(shown.width()) + ' ' + QByteArray::number(shown.height()));
    const QString rgb = p.folder.filePath(QStringLiteral("saved.ppm"));
    QVERIFY(!ExternalTools::run(convert, {path, rgb}).isNull());
    const QImage saved(rgb);
    QVERIFY(inkOnRow(saved, StrokeFrom.y(), StrokeFrom.x(), StrokeTo.x(), Presentation::Yellow) >= 190);
    // The screen as the team saw it, less the note the corner shows since.
    const QImage withoutNote = shown.copy(0, 0, shown.width(), shown.height() * 9 / 10);
    // Images of different formats never compare equal, hence the conversion. Of a view 600 high,
    // rows 0 to 539 are compared.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32).copy(withoutNote.rect()), withoutNote);
}

void TestPresentPen::s_again_takesTheNextFreeName()
{
    PresentFixture p;
    p.start(1);
    p.key(Qt::Key_S);
    p.key(Qt::Key_S);
    p.key(Qt::Key_S);
    const QDir documents(p.folder.filePath(QStringLiteral("Documents")));
    // Sorted by name, a space comes before a full stop, so the numbered files precede the plain
    // one.
    QCOMPARE(documents.entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("giveandgo_フレーム1 (2).png"), QStringLiteral("giveandgo_フレーム1 (3).png"),
                          QStringLiteral("giveandgo_フレーム1.png")}));
}

void TestPresentPen::s_neverWritesThroughALink()
{
    PresentFixture p;
    QDir().mkpath(p.folder.filePath(QStringLiteral("Documents")));
    const QString elsewhere = p.folder.filePath(QStringLiteral("elsewhere.png"));
    // The link's target does not exist, so a check that follows links would take the name for
    // free, and writing there would create elsewhere.png. The link itself has to count as taking
    // the name.
    QVERIFY(QFile::link(elsewhere, p.folder.filePath(QStringLiteral("Documents/giveandgo_フレーム1.png"))));
    p.start(1);
    p.key(Qt::Key_S);
    QVERIFY(!QFileInfo::exists(elsewhere));
    QVERIFY(QFileInfo::exists(p.folder.filePath(QStringLiteral("Documents/giveandgo_フレーム1 (2).png"))));
}

void TestPresentPen::s_whereNothingCanBeWritten_saysSoAndGoesOn()
{
    PresentFixture p;
    // A file where the folder should be.
    QFile blocker(p.folder.filePath(QStringLiteral("Documents")));
    // Opening for writing creates the file, and with it in place no folder of that name can be
    // made.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    p.start(2);
    p.key(Qt::Key_S);
    QVERIFY(p.session().Note().startsWith(QStringLiteral("画面を保存できませんでした")));
    QVERIFY(p.presenting.IsPresenting());
    p.key(Qt::Key_Right);
    p.settle();
    QCOMPARE(p.session().Frame(), 3);
}

// 80 characters of three bytes and "_フレーム3.png" would pass the 255
// bytes a name may have: the title is cut, the frame stays.
void TestPresentPen::s_underALongJapaneseName_savesUnderANameThatFits()
{
    PresentFixture p;
    p.store.DataFileName = p.folder.filePath(QString(80, u'作') + QStringLiteral(".txt"));
    p.start(3);
    p.key(Qt::Key_S);
    // The ending takes 18 bytes: 1 for the underscore, 12 for フレーム, 1 for the digit and 4 for
    // .png. With 80 characters that makes 240 + 18 = 258, with 79 it makes 237 + 18 = 255, which
    // just fits.
    const QString path = p.folder.filePath(QStringLiteral("Documents/") + QString(79, u'作') + QStringLiteral("_フレーム3.png"));
    QVERIFY2(QFileInfo::exists(path), qPrintable(p.session().Note()));
    QVERIFY(p.session().Note().contains(QStringLiteral("保存しました")));
}

void TestPresentPen::s_onAFullDisk_saysSoAndLeavesNothing()
{
    PresentFixture p;
    const QString documents = p.folder.filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(documents));
    if (::mount("korvante-test", QFile::encodeName(documents).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k") != 0)
        QSKIP("a small disk of its own needs the right to mount one (root)");
    // Runs on a failed check too, and before the fixture, declared earlier, removes its folder.
    // MNT_DETACH unmounts even if something there is still in use.
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(documents).constData(), MNT_DETACH); });
    // The disk's one page taken.
    QFile filler(documents + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    filler.write(QByteArray(4096, 'x'));
    // Closing writes out whatever is still buffered, so the disk is full before S is pressed.
    filler.close();
    p.start(2);
    p.key(Qt::Key_S);
    const QString note = p.session().Note();
    QVERIFY2(note.startsWith(QStringLiteral("画面を保存できませんでした")), qPrintable(note));
    QVERIFY2(note.contains(QStringLiteral("ディスクの空き容量が足りません")), qPrintable(note));
    // Hidden files are listed as well, so a partly written file with a dot name would show up.
    QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"filler"});
    QVERIFY(p.presenting.IsPresenting());
}

void TestPresentPen::pointer_hidesAtRestAndShowsOnAMove()
{
    PresentFixture p;
    p.start(1);
    constexpr int Rest = 40;
    // The view exists only once presenting has started, so the short rest is set after start.
    p.team()->SetPointerRest(Rest);
    const QPoint at(300, 200);
    QMouseEvent move(QEvent::MouseMove, at, p.team()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p.team(), &move);
    QCOMPARE(p.team()->cursor().shape(), Qt::CrossCursor);
    // The timeout is only an upper limit for a slow machine; the wait ends as soon as the pointer
    // hides.
    QTRY_COMPARE_WITH_TIMEOUT(p.team()->cursor().shape(), Qt::BlankCursor, 5000);
    QApplication::sendEvent(p.team(), &move);
    QCOMPARE(p.team()->cursor().shape(), Qt::CrossCursor);
    // Drawing with it held still keeps it.
    QTest::mousePress(p.team(), Qt::LeftButton, {}, at);
    // Four rests, 160 ms, are long enough for the pointer to have hidden if the held button did
    // not prevent it.
    QTest::qWait(4 * Rest);
    QCOMPARE(p.team()->cursor().shape(), Qt::CrossCursor);
    QTest::mouseRelease(p.team(), Qt::LeftButton, {}, at);
}

void TestPresentPen::elapsed_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(0) << QStringLiteral("00:00");
    // Parts of a second are dropped, not rounded up.
    QTest::newRow("a second less a bit") << qint64(999) << QStringLiteral("00:00");
    QTest::newRow("minutes") << qint64(12 * 60000 + 5000) << QStringLiteral("12:05");
    // 3661 seconds are 1 hour, 1 minute and 1 second; the hour appears only when there is one,
    // without a leading zero.
    QTest::newRow("an hour") << qint64(3600000 + 61000) << QStringLiteral("1:01:01");
}

void TestPresentPen::elapsed()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(PresenterView::ElapsedText(ms), text);
}

// The class is declared in this source file, so its moc output has to be included here for the
// slots to be found.
QTEST_MAIN(TestPresentPen)
#include "test_presentpen.moc"
