#include "toolkit/SideWindow.h"

#include <QtTest>

// Where the side window goes beside the board's controls, on screens and
// boards of every kind: always on the screen, and never over the controls
// when the screen has room anywhere beside them.
class TestSideWindow : public QObject {
    Q_OBJECT
private slots:
    void place_data();
    void place();
};

void TestSideWindow::place_data()
{
    QTest::addColumn<QRect>("controls");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("room");   // the screen has room beside the controls
    const QSize size(340, 140);
    const QRect screen(0, 0, 1920, 1080);
    QTest::newRow("board in the middle: right of it, at its foot")
        << QRect(500, 200, 825, 710) << screen << QRect(QPoint(1329, 770), size) << true;
    QTest::newRow("board at the screen's top: still at its foot")
        << QRect(0, 0, 825, 710) << screen << QRect(QPoint(829, 570), size) << true;
    QTest::newRow("board at the right edge: below it")
        << QRect(1095, 100, 825, 710) << screen << QRect(QPoint(1580, 814), size) << true;
    QTest::newRow("board at the right and bottom edges: left of it")
        << QRect(1095, 370, 825, 710) << screen << QRect(QPoint(751, 940), size) << true;
    QTest::newRow("board in the lower right corner, narrower screen: above it")
        << QRect(300, 370, 825, 710) << QRect(0, 0, 1125, 1080) << QRect(QPoint(785, 226), size) << true;
    QTest::newRow("board maximized: over the white right of its controls")
        << QRect(0, 30, 825, 710) << screen << QRect(QPoint(829, 600), size) << true;
    QTest::newRow("second screen to the left") << QRect(-1500, 100, 825, 710) << QRect(-1920, 0, 1920, 1080)
                                               << QRect(QPoint(-671, 670), size) << true;
    // No room beside the controls: on the screen all the same, over the
    // lower right end of the controls (the frame strip, not the court).
    QTest::newRow("1024x768, board at the top left: pushed in from the right")
        << QRect(0, 0, 825, 710) << QRect(0, 0, 1024, 768) << QRect(QPoint(684, 570), size) << false;
    QTest::newRow("1024x768, board maximized: pushed in from the right")
        << QRect(0, 30, 825, 710) << QRect(0, 0, 1024, 768) << QRect(QPoint(684, 600), size) << false;
    QTest::newRow("1024x768, board moved right: at the screen's lower edge")
        << QRect(100, 0, 825, 710) << QRect(0, 0, 1024, 768) << QRect(QPoint(585, 628), size) << false;
    QTest::newRow("800x600, board larger than the screen: its lower right on the screen")
        << QRect(0, 0, 825, 710) << QRect(0, 0, 800, 600) << QRect(QPoint(460, 460), size) << false;
    QTest::newRow("screen a little larger than the board: at the screen's lower edge")
        << QRect(0, 0, 825, 710) << QRect(0, 0, 830, 720) << QRect(QPoint(485, 580), size) << false;
}

void TestSideWindow::place()
{
    QFETCH(QRect, controls);
    QFETCH(QRect, screen);
    QFETCH(QRect, expected);
    QFETCH(bool, room);
    const QRect got = SideWindow::Place(controls, expected.size(), screen);
    QCOMPARE(got, expected);
    QVERIFY(screen.contains(got));
    if (room)
        QVERIFY(!got.intersects(controls));
}

QTEST_APPLESS_MAIN(TestSideWindow)
#include "test_sidewindow.moc"
