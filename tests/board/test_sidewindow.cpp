#include "toolkit/SideWindow.h"

#include <QtTest>

// Where the side window goes beside the board's controls, on screens and
// boards of every kind: never over the controls, on the screen when it has
// room anywhere beside them.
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
    const QSize size(340, 140);
    const QRect screen(0, 0, 1920, 1080);
    QTest::newRow("board in the middle: right of it, at its foot")
        << QRect(500, 200, 825, 710) << screen << QRect(QPoint(1329, 770), size);
    QTest::newRow("board at the screen's top: still at its foot")
        << QRect(0, 0, 825, 710) << screen << QRect(QPoint(829, 570), size);
    QTest::newRow("board at the right edge: below it")
        << QRect(1095, 100, 825, 710) << screen << QRect(QPoint(1580, 814), size);
    QTest::newRow("board at the right and bottom edges: left of it")
        << QRect(1095, 370, 825, 710) << screen << QRect(QPoint(751, 940), size);
    QTest::newRow("board in the lower right corner, narrower screen: above it")
        << QRect(300, 370, 825, 710) << QRect(0, 0, 1125, 1080) << QRect(QPoint(785, 226), size);
    QTest::newRow("board maximized: over the white right of its controls")
        << QRect(0, 30, 825, 710) << screen << QRect(QPoint(829, 600), size);
    QTest::newRow("screen no larger than the board: beside it past the edge")
        << QRect(0, 0, 825, 710) << QRect(0, 0, 830, 720) << QRect(QPoint(829, 570), size);
    QTest::newRow("second screen to the left") << QRect(-1500, 100, 825, 710) << QRect(-1920, 0, 1920, 1080)
                                               << QRect(QPoint(-671, 670), size);
}

void TestSideWindow::place()
{
    QFETCH(QRect, controls);
    QFETCH(QRect, screen);
    QFETCH(QRect, expected);
    const QRect got = SideWindow::Place(controls, expected.size(), screen);
    QCOMPARE(got, expected);
    QVERIFY(!got.intersects(controls));
}

QTEST_APPLESS_MAIN(TestSideWindow)
#include "test_sidewindow.moc"
