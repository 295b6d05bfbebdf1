/*
 * Checks the mapping from board coordinates to device coordinates and the choice of a view that
 * fits a target rectangle. A view is a region of the board, a scale and an origin; a point maps to
 * (point - region's corner) * scale + origin. The first table tests that formula, the second the
 * scale and origin that FitInto picks for the court region.
 */
#include "scene/View.h"

#include <QtTest>

class TestView : public QObject {
    Q_OBJECT
private slots:
    void toDevice_mapsBoardPixels_data();
    void toDevice_mapsBoardPixels();
    void fitInto_keepsTheShapeAndCentres_data();
    void fitInto_keepsTheShapeAndCentres();
};

void TestView::toDevice_mapsBoardPixels_data()
{
    QTest::addColumn<QRectF>("region");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QPointF>("board");
    QTest::addColumn<QPointF>("device");
    const QRectF court = scene::CourtRegion;
    QTest::newRow("1x is the board") << court << 1.0 << QPointF() << QPointF(384, 72) << QPointF(384, 72);
    QTest::newRow("2x doubles") << court << 2.0 << QPointF() << QPointF(384, 72) << QPointF(768, 144);
    QTest::newRow("origin shifts") << court << 1.0 << QPointF(10, 20) << QPointF(1, 2) << QPointF(11, 22);
    QTest::newRow("region's corner lands on the origin")
        << QRectF(100, 50, 200, 200) << 3.0 << QPointF(5, 5) << QPointF(100, 50) << QPointF(5, 5);
    // Points outside the region are mapped like others and not clamped: (90 - 100) * 2 = -20.
    QTest::newRow("left of the region is left of the origin")
        << QRectF(100, 50, 200, 200) << 2.0 << QPointF() << QPointF(90, 50) << QPointF(-20, 0);
}

void TestView::toDevice_mapsBoardPixels()
{
    QFETCH(QRectF, region);
    QFETCH(double, scale);
    QFETCH(QPointF, origin);
    QFETCH(QPointF, board);
    QFETCH(QPointF, device);
    const scene::View view{region, scale, origin};
    QCOMPARE(view.toDevice(board), device);
    // The same point must come out of both ways of mapping, so that drawing under the transform
    // lines up with points mapped one by one.
    QCOMPARE(view.transform().map(board), device);
}

void TestView::fitInto_keepsTheShapeAndCentres_data()
{
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QRectF>("device");
    QTest::newRow("same size") << QRectF(0, 0, 424, 690) << 1.0 << QPointF(0, 0) << QRectF(0, 0, 424, 690);
    // The court region is 424 by 690, so both sides allow a scale of 2 and no bars remain.
    QTest::newRow("twice") << QRectF(0, 0, 848, 1380) << 2.0 << QPointF(0, 0) << QRectF(0, 0, 848, 1380);
    // The smaller of the two possible scales wins: 1080 / 690 is about 1.57, while 1920 / 424
    // would be about 4.53 and overflow the height. The picture is then about 664 wide, which
    // leaves a bar of about 628 on either side.
    QTest::newRow("wide: bars left and right")
        << QRectF(0, 0, 1920, 1080) << 1080.0 / 690 << QPointF((1920 - 424 * 1080.0 / 690) / 2, 0)
        << QRectF((1920 - 424 * 1080.0 / 690) / 2, 0, 424 * 1080.0 / 690, 1080);
    // Here the width limits the scale to 1, and the spare height is halved: (1000 - 690) / 2 =
    // 155.
    QTest::newRow("tall: bars above and below")
        << QRectF(0, 0, 424, 1000) << 1.0 << QPointF(0, 155) << QRectF(0, 155, 424, 690);
}

void TestView::fitInto_keepsTheShapeAndCentres()
{
    QFETCH(QRectF, target);
    QFETCH(double, scale);
    QFETCH(QPointF, origin);
    QFETCH(QRectF, device);
    const scene::View view = scene::FitInto(scene::CourtRegion, target);
    QCOMPARE(view.scale, scale);
    QCOMPARE(view.origin, origin);
    QCOMPARE(view.deviceRect(), device);
}

QTEST_APPLESS_MAIN(TestView)
#include "test_view.moc"
