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
    // The list counts from 0 and the store from 1, so frames[1] becomes frame 2. The store is
    // filled before that frame is made current, so the window shows the loaded play.
    for (int i = 0; i < frames.size(); ++i)
        b.store.Frames(i + 1) = frames[i];
    b.form.MakeFrameCurrent(2);
}

QImage shot(BoardFixture &b)
{
    // RGB32 ignores alpha, so two pictures are equal exactly when their visible colours are.
    return b.form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The court as the window places it.
QRect courtOf(const BoardFixture &b)
{
    return QRect(b.client({0, 0}), QSize(424, 690));
}

void key(BoardFixture &b, Qt::Key k)
{
    // Sent to the window instead of triggering the action, so the shortcut itself is tested too.
    QTest::keyClick(b.window(), k);
}

QAction *item(const BoardFixture &b, const char *name)
{
    return b.find<QAction>(QString::fromLatin1(name));
}

// How many of 36 points round the disc of `marker`, 16 board pixels from
// its centre (on its white box), are in the ball's brown, or the brown
// lightened by antialiasing: red, green and blue equally far apart.
int ringedPoints(const BoardFixture &b, const QImage &image, const MarkerBox *marker)
{
    const QPointF centre = b.at(marker, QPoint(12, 12));
    int brown = 0;
    for (int step = 0; step < 36; ++step) {
        const double a = step * M_PI / 18;
        const QPointF p = centre + QPointF(std::cos(a), std::sin(a)) * 16;
        const QColor c = image.pixelColor(int(std::floor(p.x())), int(std::floor(p.y())));
        const int redToGreen = c.red() - c.green();
        const int greenToBlue = c.green() - c.blue();
        if (redToGreen > 25 && std::abs(redToGreen - greenToBlue) < 30)
            ++brown;
    }
    return brown;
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
    void holder_isRingedWhileMovesAreShown();
    void lastFrame_drawsNoMove();
    void items_neverReachTheFile();
};

void TestViewMenu::init()
{
    // Must come before a fixture is built, because a new window takes the state of its items from
    // the settings.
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
        // The first window is gone by now, so the checked state can only come from the settings.
        // F6 then switches one item off and F7 the other on, and the third window must show that
        // swapped pair.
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
    // The keys toggle, so in the second pass F6 is still on: that picture holds both drawings and
    // is compared with the one that has neither.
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
        // Without a minimum, an item that draws nothing would pass, as no changed pixel would lie
        // outside the court.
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
    // No end position is written down: whatever the drag has put into the store so far is copied
    // to a second window, and its picture is the expected one.
    for (int i = 1; i <= 7; ++i)
        shown.store.Frames(i) = dragged.store.Frames(i);
    shown.form.MakeFrameCurrent(2);
    QVERIFY(item(shown, "ShowMoves")->isChecked());   // as the settings keep it
    const QRect court = courtOf(dragged);
    QCOMPARE(shot(dragged).copy(court), shot(shown).copy(court));
    // Guards against a drag that moved nothing, where the comparison above would hold as well.
    QVERIFY(shot(dragged).copy(court) != before.copy(court));
    QTest::mouseRelease(dragged.window(), Qt::LeftButton, {}, dragged.at(red4, grab));
}

void TestViewMenu::holder_isRingedWhileMovesAreShown()
{
    BoardFixture b;
    loadShowcase(b);
    // Frame 1: red 1 has the ball beside him; frame 5: red 2, who took it
    // from him by hand.
    for (const int frame : {1, 5}) {
        b.form.MakeFrameCurrent(frame);
        const QImage off = shot(b);
        key(b, Qt::Key_F6);
        const QImage on = shot(b);
        key(b, Qt::Key_F6);
        MarkerBox *holder = frame == 1 ? b.red(1) : b.red(2);
        QVERIFY2(ringedPoints(b, on, holder) >= 30, qPrintable(QString::number(ringedPoints(b, on, holder))));
        QVERIFY(ringedPoints(b, off, holder) < 10);
        for (int i = 1; i <= 5; ++i) {
            for (MarkerBox *other : {b.red(i), b.black(i)}) {
                if (other != holder)
                    QCOMPARE(ringedPoints(b, on, other), ringedPoints(b, off, other));
            }
        }
        QCOMPARE(shot(b), off);
    }
}

void TestViewMenu::lastFrame_drawsNoMove()
{
    // The showcase ends in frame 7 with the shot; frame 8 is the line-up,
    // where nobody runs to.
    BoardFixture b;
    loadShowcase(b);
    b.form.MakeFrameCurrent(7);
    const QImage off = shot(b);
    key(b, Qt::Key_F6);
    QCOMPARE(shot(b), off);
    // The frame before draws its move, the shot.
    b.form.MakeFrameCurrent(6);
    const QImage shown = shot(b);
    key(b, Qt::Key_F6);
    QVERIFY(shot(b) != shown);
}

void TestViewMenu::items_neverReachTheFile()
{
    QByteArray saved[2];
    // Off has to come first: the keys toggle and the settings persist, so after an "on" pass the
    // next window would start with both items checked. The bool also picks the slot, 0 for off and
    // 1 for on.
    for (const bool on : {false, true}) {
        QTemporaryDir dir;   // the file holds its own path
        BoardFixture b;
        loadShowcase(b);
        if (on) {
            key(b, Qt::Key_F6);
            key(b, Qt::Key_F7);
        }
        const QString path = dir.filePath(QStringLiteral("play.txt"));
        // Save returns an empty string on success and otherwise the reason, which QCOMPARE then
        // prints.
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
