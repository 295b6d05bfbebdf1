/*
 * Probes the painted court pixel by pixel, with places given in twips and turned into pixels, 15
 * twips to one. A picture of the client area goes to one of two checks: a tolerant search for a
 * dark line, or a strict test that a single pixel is white. The row-driven tests use these to show
 * where the court is drawn and where it stays empty. The others compare pictures taken before and
 * after a disturbance, or look at the piece lists and the background image directly. Each test,
 * and each row, builds its own board, so no state carries over.
 */
#include "BoardFixture.h"
#include "scene/CourtDrawing.h"
#include "toolkit/Twips.h"

// Reads the court off the board as it is painted: the background image with
// the circles and arcs, and the lines above it.
class TestCourt : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data, and runs it once for each
    // row.
    void court_hasItsLinesAndOutlines_data();
    void court_hasItsLinesAndOutlines();
    void arcs_coverOnlyTheirHalf_data();
    void arcs_coverOnlyTheirHalf();
    void court_isIntactAfterAMarkerCrossedIt();
    void court_survivesHidingAndShowing();
    void court_hasAllItsPieces();
};

// Grabbing the central widget puts (0, 0) below the menu bar, as in BoardFixture::client. The
// fixed RGB32 format lets two shots be compared pixel for pixel.
static QImage shot(const BoardFixture &b)
{
    return b.form.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A dark pixel within `slack` pixels of (x, y) in twips, along the axis
// across the drawn line.
static bool darkNear(const QImage &image, int xTwips, int yTwips, bool vertical, int slack = 2)
{
    const int x = Twips::ToPixels(xTwips);
    const int y = Twips::ToPixels(yTwips);
    // For the top end line at (1500, 360), not vertical, this reads (100, 22) to (100, 26), so
    // rounding or pen width may shift the line by two pixels.
    for (int d = -slack; d <= slack; ++d) {
        const QColor c = vertical ? image.pixelColor(x + d, y) : image.pixelColor(x, y + d);
        if (c.lightness() < 80)
            return true;
    }
    return false;
}

// There is no slack here, so a probe must lie clear of neighbouring lines and their smoothed
// edges.
static bool whiteAt(const QImage &image, int xTwips, int yTwips)
{
    return image.pixelColor(Twips::ToPixels(xTwips), Twips::ToPixels(yTwips)) == QColor(Qt::white);
}

void TestCourt::court_hasItsLinesAndOutlines_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("vertical");   // true: the band is searched across x
    QTest::newRow("top end line") << 1500 << 360 << false;
    QTest::newRow("bottom end line") << 4500 << 9960 << false;
    QTest::newRow("left side line") << 480 << 3000 << true;
    QTest::newRow("right side line") << 5520 << 7000 << true;
    // 390 is six pixels outside the side line at 480, and the search runs along y, so the side
    // line cannot pass for the centre line.
    QTest::newRow("centre line beyond the left side") << 390 << 5040 << false;
    QTest::newRow("centre line beyond the right side") << 5610 << 5040 << false;
    QTest::newRow("top free-throw line") << 2500 << 2280 << false;
    QTest::newRow("bottom lane left") << 2160 << 9000 << true;
    QTest::newRow("top three-point straight part") << 960 << 700 << true;
    QTest::newRow("top backboard") << 3000 << 480 << false;
    QTest::newRow("top restricted area, lowest point") << 3000 << 1100 << false;
    QTest::newRow("bottom restricted area, highest point") << 3000 << 9220 << false;
    QTest::newRow("top three-point arc, lowest point") << 3000 << 3055 << false;
    QTest::newRow("bottom three-point arc, highest point") << 3000 << 7265 << false;
    // The arc runs nearly upright at its end, so the search goes across x; at the lowest and
    // highest points it goes across y.
    QTest::newRow("top three-point arc, left end") << 965 << 1020 << true;
    QTest::newRow("top free-throw half, below its line") << 3000 << 2900 << false;
    QTest::newRow("bottom free-throw half, above its line") << 3000 << 7440 << false;
    QTest::newRow("centre circle, top") << 3000 << 4420 << false;
    QTest::newRow("centre circle, bottom") << 3000 << 5660 << false;
    QTest::newRow("top rim, lowest point") << 3000 << 765 << false;
}

void TestCourt::court_hasItsLinesAndOutlines()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, vertical);
    BoardFixture b;
    QVERIFY(darkNear(shot(b), x, y, vertical));
}

void TestCourt::arcs_coverOnlyTheirHalf_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // Where the other half of an arc would be, the court is empty.
    QTest::newRow("top free-throw circle inside the lane") << 3000 << 1680;
    QTest::newRow("bottom free-throw circle inside the lane") << 3000 << 8660;
    QTest::newRow("top restricted area behind the backboard") << 3000 << 290;
    // From here on the probes lie inside closed or open outlines, which fails if a shape is
    // painted filled.
    QTest::newRow("inside the top restricted area") << 3000 << 1000;
    QTest::newRow("inside the centre circle") << 3000 << 4700;
    QTest::newRow("inside the top three-point arc") << 1500 << 1500;
}

void TestCourt::arcs_coverOnlyTheirHalf()
{
    QFETCH(int, x);
    QFETCH(int, y);
    BoardFixture b;
    QVERIFY(whiteAt(shot(b), x, y));
}

void TestCourt::court_isIntactAfterAMarkerCrossedIt()
{
    BoardFixture b;
    const QImage before = shot(b);
    MarkerBox *ball = b.ball();
    const QPoint grab(12, 12);
    QTest::mousePress(b.window(), Qt::LeftButton, {}, b.at(ball, grab));
    // Held at (12, 12), the 25-pixel ball covers y 288 to 312 at the second point, and so the top
    // of the centre circle at about 294.
    for (const QPoint p : {QPoint(300, 320), QPoint(200, 300), QPoint(200, 340), QPoint(160, 336), QPoint(100, 450)})
        QTest::mouseMove(b.window(), b.client(p));
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, b.client(QPoint(100, 450)));
    QCOMPARE(ball->pos(), QPoint(100 - 12, 450 - 12));
    const QImage after = shot(b);
    // Everything outside the ball's old and new places, and the strip of
    // frames that shows the frame, looks as before.
    const QRect oldPlace(Twips::ToPixels(5880, 4920), QSize(25, 25));
    const QRect newPlace(ball->geometry());
    const QWidget *strip = b.find(QStringLiteral("FrameStrip"));
    const QRect stripPlace(strip->mapTo(b.form.centralWidget(), QPoint()), strip->size());
    // QFAIL leaves the test at the first differing pixel, so only that one is reported.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (!oldPlace.contains(x, y) && !newPlace.contains(x, y) && !stripPlace.contains(x, y)
                && before.pixel(x, y) != after.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 changed").arg(x).arg(y)));
    // The comparison alone would also pass if the circle were absent from both pictures.
    QVERIFY(darkNear(after, 3000, 4420, false));
}

void TestCourt::court_survivesHidingAndShowing()
{
    BoardFixture b;
    const QImage before = shot(b);
    b.form.showMinimized();
    // Runs the event loop briefly so that minimising can take effect before the window is
    // restored.
    QTest::qWait(20);
    b.form.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&b.form));
    QCOMPARE(shot(b), before);
}

void TestCourt::court_hasAllItsPieces()
{
    QCOMPARE(scene::CourtLines().size(), 23);
    QCOMPARE(scene::CourtOutlines().size(), 27);
    BoardFixture b;
    // The background image alone holds the 27 outlines and no line.
    const QImage &background = b.form.Background();
    QCOMPARE(background.size(), QSize(825, 690));
    // This point is on the top end line, dark in a shot of the board but white here, because lines
    // are painted above the image.
    QVERIFY(background.pixelColor(Twips::ToPixels(1500), Twips::ToPixels(360)) == QColor(Qt::white));
    QVERIFY(darkNear(background, 3000, 4420, false));
}

QTEST_MAIN(TestCourt)
#include "test_court.moc"
