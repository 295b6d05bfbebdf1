#include "BoardFixture.h"
#include "PlayBuilder.h"

#include "settings/Settings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

// The showcase play in frames 1..7; the board shows frame 2 (red 4 runs to
// screen, black 1 was tight on red 1 before).
void loadShowcase(BoardFixture &b)
{
    const QList<ClassFrame> frames = playbuilder::showcase();
    for (int i = 0; i < frames.size(); ++i)
        b.store.Frames(i + 1) = frames[i];
    b.form.MakeFrameCurrent(2);
}

QImage shot(BoardFixture &b)
{
    return b.form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The court as the window places it.
QRect courtOf(const BoardFixture &b)
{
    return QRect(b.client({0, 0}), QSize(424, 690));
}

void key(BoardFixture &b, Qt::Key k)
{
    QTest::keyClick(b.window(), k);
}

QAction *item(const BoardFixture &b, const char *name)
{
    return b.find<QAction>(QString::fromLatin1(name));
}

} // namespace

// The 表示 menu: the moves to the next frame and the frame before, drawn by
// the window only, kept in the settings, off until asked for.
class TestViewMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void menu_holdsTwoCheckItemsOffAtFirst();
    void items_areKeptInTheSettings();
    void picture_changesOnlyOverTheCourt_andOffIsTheBoardAsEver();
    void drag_redrawsTheMovesAtOnce();
    void moves_endWithThePlay();
    void items_neverReachTheFile();
};

void TestViewMenu::init()
{
    Settings::SetText(QStringLiteral("View/Moves"), QStringLiteral("0"));
    Settings::SetText(QStringLiteral("View/PreviousFrame"), QStringLiteral("0"));
}

void TestViewMenu::menu_holdsTwoCheckItemsOffAtFirst()
{
    BoardFixture b;
    QMenu *view = b.find<QMenu>(QStringLiteral("View"));
    QCOMPARE(view->title(), QStringLiteral("表示(&V)"));
    QStringList captions;
    for (QAction *action : view->actions()) {
        captions << action->text();
        QVERIFY(action->isCheckable());
        QVERIFY(!action->isChecked());
    }
    QCOMPARE(captions, (QStringList{QStringLiteral("動きを表示(&A)"), QStringLiteral("前のフレームを表示(&G)")}));
    QCOMPARE(item(b, "ShowMoves")->shortcut(), QKeySequence(Qt::Key_F6));
    QCOMPARE(item(b, "ShowPreviousFrame")->shortcut(), QKeySequence(Qt::Key_F7));
    // Hovering F6 tells the convention: the moves from this frame, which its comment describes.
    QVERIFY(view->toolTipsVisible());
    QVERIFY(item(b, "ShowMoves")->toolTip().contains(QStringLiteral("次のフレームまでの動き")));
    QVERIFY(item(b, "ShowMoves")->toolTip().contains(QStringLiteral("コメント")));
}

void TestViewMenu::items_areKeptInTheSettings()
{
    {
        BoardFixture b;
        b.comments()->setFocus();   // the window's keys win over the comment box
        key(b, Qt::Key_F6);
        QVERIFY(item(b, "ShowMoves")->isChecked());
        QVERIFY(!item(b, "ShowPreviousFrame")->isChecked());
    }
    {
        BoardFixture b;
        QVERIFY(item(b, "ShowMoves")->isChecked());
        QVERIFY(!item(b, "ShowPreviousFrame")->isChecked());
        key(b, Qt::Key_F6);
        key(b, Qt::Key_F7);
    }
    BoardFixture b;
    QVERIFY(!item(b, "ShowMoves")->isChecked());
    QVERIFY(item(b, "ShowPreviousFrame")->isChecked());
}

void TestViewMenu::picture_changesOnlyOverTheCourt_andOffIsTheBoardAsEver()
{
    BoardFixture b;
    loadShowcase(b);
    const QImage off = shot(b);
    const QRect court = courtOf(b);
    for (const Qt::Key k : {Qt::Key_F6, Qt::Key_F7}) {
        key(b, k);
        const QImage on = shot(b);
        int changed = 0;
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x)
                if (on.pixel(x, y) != off.pixel(x, y)) {
                    QVERIFY2(court.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++changed;
                }
        QVERIFY2(changed > 100, qPrintable(QString::number(changed)));
    }
    key(b, Qt::Key_F6);
    key(b, Qt::Key_F7);
    QCOMPARE(shot(b), off);
}

void TestViewMenu::drag_redrawsTheMovesAtOnce()
{
    BoardFixture dragged;
    loadShowcase(dragged);
    key(dragged, Qt::Key_F6);
    const QImage before = shot(dragged);
    MarkerBox *red4 = dragged.red(4);
    const QPoint grab(12, 12);
    QTest::mousePress(dragged.window(), Qt::LeftButton, {}, dragged.at(red4, grab));
    QTest::mouseMove(dragged.window(), dragged.at(red4, grab) + QPoint(-40, -30));
    QTest::mouseMove(dragged.window(), dragged.at(red4, grab) + QPoint(-80, -60));
    // Still held: the arrow already starts from where red 4 stands now.
    BoardFixture shown;
    for (int i = 1; i <= 7; ++i)
        shown.store.Frames(i) = dragged.store.Frames(i);
    shown.form.MakeFrameCurrent(2);
    QVERIFY(item(shown, "ShowMoves")->isChecked());   // as the settings keep it
    const QRect court = courtOf(dragged);
    QCOMPARE(shot(dragged).copy(court), shot(shown).copy(court));
    QVERIFY(shot(dragged).copy(court) != before.copy(court));
    QTest::mouseRelease(dragged.window(), Qt::LeftButton, {}, dragged.at(red4, grab));
}

// The showcase ends at frame 7; frame 8 is the untouched line-up, never
// drawn as everyone running back to the bench.
void TestViewMenu::moves_endWithThePlay()
{
    BoardFixture b;
    loadShowcase(b);
    const QRect court = courtOf(b);
    for (const int frame : {6, 7}) {
        b.form.MakeFrameCurrent(frame);
        const QImage off = shot(b).copy(court);
        key(b, Qt::Key_F6);
        QCOMPARE(shot(b).copy(court) != off, frame == 6);
        key(b, Qt::Key_F6);
    }
}

void TestViewMenu::items_neverReachTheFile()
{
    QByteArray saved[2];
    for (const bool on : {false, true}) {
        QTemporaryDir dir;   // the file holds its own path
        BoardFixture b;
        loadShowcase(b);
        if (on) {
            key(b, Qt::Key_F6);
            key(b, Qt::Key_F7);
        }
        const QString path = dir.filePath(QStringLiteral("play.txt"));
        QCOMPARE(b.play.Save(path), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        saved[on] = file.readAll();
        saved[on].remove(0, saved[on].indexOf('\n'));   // the file's own path
    }
    QVERIFY(!saved[0].isEmpty());
    QCOMPARE(saved[1], saved[0]);
}

QTEST_MAIN(TestViewMenu)
#include "test_viewmenu.moc"
