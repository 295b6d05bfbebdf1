/*
 * Checks the marker, ball and about pictures pixel by pixel, first as files compiled into the
 * program and then as RedFacingImage, BlackFacingImage, BallImage and AboutIcon hand them out. A
 * facing k from 0 to 11 is a clock position, and the line on the disc points there: 0 up, 3 right,
 * 6 down, 9 left. Most slots are driven by a _data partner that fills the table of rows. The order
 * of the slots matters, since Qt Test runs them as declared and the compiled files have to be read
 * first.
 */
#include "resources/Images.h"

#include <QtTest>

#include <QColor>
#include <QImage>
#include <QSet>

namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBrown = qRgb(128, 64, 0);

QRgb at(const QImage &image, int x, int y) { return image.pixel(x, y); }

QImage facing(bool red, int k)
{
    return (red ? RedFacingImage(k) : BlackFacingImage(k)).toImage();
}

} // namespace

class TestImages : public QObject {
    Q_OBJECT
private slots:
    // Runs first, before any helper could register the images itself.
    void compiledImages_areReachableWithoutInit_data();
    void compiledImages_areReachableWithoutInit();
    void facingLine_isWhereTheFacingPoints_data();
    void facingLine_isWhereTheFacingPoints();
    void facingImage_hasWhiteCornersAndTeamColour_data();
    void facingImage_hasWhiteCornersAndTeamColour();
    void mirroredFacings_giveMirroredImages_data();
    void mirroredFacings_giveMirroredImages();
    void impossibleFacing_givesDiscWithoutLine_data();
    void impossibleFacing_givesDiscWithoutLine();
    void ball_hasBrownSidesAndWhiteWedges_data();
    void ball_hasBrownSidesAndWhiteWedges();
    void aboutIcon_is32SquareWithAtMost16Colours();
};

void TestImages::compiledImages_areReachableWithoutInit_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    for (const char *team : {"red", "blk"}) {
        for (int k = 0; k < 12; ++k) {
            // k is padded to two digits, so facing 3 of the red team is :/images/red03.png. Two
            // teams with twelve facings give 24 rows, and the ball and the about picture make 26.
            const QString path =
                QStringLiteral(":/images/%1%2.png").arg(QLatin1String(team)).arg(k, 2, 10, QLatin1Char('0'));
            QTest::newRow(qPrintable(path)) << path << 24;
        }
    }
    QTest::newRow(":/images/ball.png") << QStringLiteral(":/images/ball.png") << 24;
    QTest::newRow(":/images/about.png") << QStringLiteral(":/images/about.png") << 32;
}

void TestImages::compiledImages_areReachableWithoutInit()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    // The image stays null when the path is not registered or cannot be decoded, so the null test
    // comes before size and format.
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(!image.hasAlphaChannel());
}

// Each row: a pixel that the line of facing k covers and one on the opposite
// side that stays in the team colour.
void TestImages::facingLine_isWhereTheFacingPoints_data()
{
    QTest::addColumn<bool>("red");
    QTest::addColumn<int>("k");
    QTest::addColumn<QList<QPoint>>("white");
    QTest::addColumn<QList<QPoint>>("coloured");
    for (const bool red : {true, false}) {
        const char *team = red ? "red" : "black";
        // The disc's centre lies between pixels 11 and 12, so the two-pixel line upwards covers
        // columns 11 and 12 while 10 and 13 keep the team colour. Row 1 is white and row 0 is not:
        // the line stops one pixel short of the edge.
        QTest::addRow("%s 0 up", team) << red << 0 << QList<QPoint>{{11, 4}, {12, 4}, {11, 1}, {12, 11}}
                                      << QList<QPoint>{{11, 18}, {12, 18}, {10, 4}, {13, 4}, {11, 0}};
        QTest::addRow("%s 3 right", team) << red << 3 << QList<QPoint>{{18, 11}, {18, 12}, {22, 11}, {12, 12}}
                                         << QList<QPoint>{{5, 11}, {18, 10}, {18, 13}, {23, 11}};
        QTest::addRow("%s 6 down", team) << red << 6 << QList<QPoint>{{11, 18}, {12, 18}, {11, 22}, {12, 12}}
                                        << QList<QPoint>{{11, 4}, {12, 4}, {10, 18}, {13, 18}, {11, 23}};
        QTest::addRow("%s 9 left", team) << red << 9 << QList<QPoint>{{5, 11}, {5, 12}, {1, 12}, {11, 11}}
                                        << QList<QPoint>{{18, 11}, {5, 10}, {5, 13}, {0, 11}};
        // Slanted lines get one white pixel each. (15, 5) has its centre 3.5 right of and 6.5
        // above the disc's centre, about 28 degrees from upright, close to the 30 of facing 1.
        // (11, 4) would be white if facing 0 were drawn instead.
        QTest::addRow("%s 1 up right", team) << red << 1 << QList<QPoint>{{15, 5}}
                                            << QList<QPoint>{{8, 18}, {11, 4}};
        QTest::addRow("%s 2 right up", team) << red << 2 << QList<QPoint>{{18, 8}}
                                            << QList<QPoint>{{5, 15}, {18, 11}};
        QTest::addRow("%s 4 right down", team) << red << 4 << QList<QPoint>{{18, 15}}
                                              << QList<QPoint>{{5, 8}, {18, 12}};
        QTest::addRow("%s 5 down right", team) << red << 5 << QList<QPoint>{{15, 18}}
                                              << QList<QPoint>{{8, 5}, {12, 18}};
        QTest::addRow("%s 7 down left", team) << red << 7 << QList<QPoint>{{8, 18}}
                                             << QList<QPoint>{{15, 5}, {11, 18}};
        QTest::addRow("%s 8 left down", team) << red << 8 << QList<QPoint>{{5, 15}}
                                             << QList<QPoint>{{18, 8}, {5, 12}};
        QTest::addRow("%s 10 left up", team) << red << 10 << QList<QPoint>{{5, 8}}
                                            << QList<QPoint>{{18, 15}, {5, 11}};
        QTest::addRow("%s 11 up left", team) << red << 11 << QList<QPoint>{{8, 5}}
                                            << QList<QPoint>{{15, 18}, {11, 5}};
    }
}

void TestImages::facingLine_isWhereTheFacingPoints()
{
    QFETCH(bool, red);
    QFETCH(int, k);
    QFETCH(QList<QPoint>, white);
    QFETCH(QList<QPoint>, coloured);
    const QImage image = facing(red, k);
    const QRgb team = red ? kRed : kBlack;
    // The message names the failing pixel, and the first wrong one ends the row.
    for (const QPoint &p : white)
        QVERIFY2(at(image, p.x(), p.y()) == kWhite, qPrintable(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y())));
    for (const QPoint &p : coloured)
        QVERIFY2(at(image, p.x(), p.y()) == team, qPrintable(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y())));
}

void TestImages::facingImage_hasWhiteCornersAndTeamColour_data()
{
    QTest::addColumn<bool>("red");
    QTest::addColumn<int>("k");
    for (const bool red : {true, false})
        for (int k = 0; k < 12; ++k)
            QTest::addRow("%s %d", red ? "red" : "black", k) << red << k;
}

// Only white and the exact team colour: no antialiasing blends.
void TestImages::facingImage_hasWhiteCornersAndTeamColour()
{
    QFETCH(bool, red);
    QFETCH(int, k);
    const QImage image = facing(red, k);
    QCOMPARE(image.size(), QSize(24, 24));
    // (2, 2) is 9.5 pixels from the centre both ways, about 13.4 in all, so it lies outside a disc
    // of radius 12.
    for (const QPoint &corner : {QPoint(0, 0), QPoint(23, 0), QPoint(0, 23), QPoint(23, 23), QPoint(2, 2)})
        QCOMPARE(at(image, corner.x(), corner.y()), kWhite);
    const QRgb team = red ? kRed : kBlack;
    int whiteInside = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const QRgb c = at(image, x, y);
            QVERIFY(c == kWhite || c == team);
            // Distances run from the image's centre at 12 to the pixel's centre. Pixel (11, 2)
            // gives 0.25 + 90.25 = 90.5 and counts, while (11, 1) gives 110.5 and does not, which
            // keeps the white outside the disc out of the sum. For a line straight up, ten rows of
            // two pixels make 20.
            const double dx = x + 0.5 - 12, dy = y + 0.5 - 12;
            if (c == kWhite && dx * dx + dy * dy < 100)
                ++whiteInside;
        }
    }
    // A 2-pixel line over the ten inner pixels of the radius.
    QVERIFY2(whiteInside >= 18 && whiteInside <= 24, qPrintable(QString::number(whiteInside)));
}

void TestImages::mirroredFacings_giveMirroredImages_data()
{
    QTest::addColumn<int>("k");
    for (int k = 0; k < 12; ++k)
        QTest::addRow("%d", k) << k;
}

// Facing k mirrored left to right is facing 12 - k, and turned half way
// round is facing k + 6.
void TestImages::mirroredFacings_giveMirroredImages()
{
    QFETCH(int, k);
    // All three are brought to one format, as images of different formats do not compare equal.
    const QImage image = facing(true, k).convertToFormat(QImage::Format_RGB32);
    // The remainder keeps the facing in 0 to 11: k = 0 gives 12, which becomes 0 again, and k = 9
    // has its opposite at 15, which is 3.
    const QImage mirrored = facing(true, (12 - k) % 12).convertToFormat(QImage::Format_RGB32);
    const QImage opposite = facing(true, (k + 6) % 12).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.mirrored(true, false), mirrored);
    // Flipping both ways is the same as half a turn.
    QCOMPARE(image.mirrored(true, true), opposite);
}

void TestImages::impossibleFacing_givesDiscWithoutLine_data()
{
    QTest::addColumn<bool>("red");
    QTest::addColumn<int>("k");
    // The values lie just outside 0 to 11 and at both ends of a 16-bit integer.
    QTest::newRow("red -1") << true << -1;
    QTest::newRow("red 12") << true << 12;
    QTest::newRow("red 32767") << true << 32767;
    QTest::newRow("black -32768") << false << -32768;
    QTest::newRow("black 12") << false << 12;
}

void TestImages::impossibleFacing_givesDiscWithoutLine()
{
    QFETCH(bool, red);
    QFETCH(int, k);
    const QImage image = facing(red, k);
    const QRgb team = red ? kRed : kBlack;
    QCOMPARE(image.size(), QSize(24, 24));
    // These four pixels are white for facings 0, 6, 3 and 9 in that order, so the team colour here
    // shows that none of those lines was drawn.
    QCOMPARE(at(image, 11, 4), team);
    QCOMPARE(at(image, 11, 18), team);
    QCOMPARE(at(image, 18, 11), team);
    QCOMPARE(at(image, 5, 11), team);
    QCOMPARE(at(image, 0, 0), kWhite);
    QCOMPARE(at(image, 23, 23), kWhite);
}

void TestImages::ball_hasBrownSidesAndWhiteWedges_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QRgb>("colour");
    // The ball fills only pixels 0 to 19 of the 24, so the outline is at rows 0 and 19 and the
    // margin beyond stays white.
    QTest::newRow("left wedge") << QPoint(3, 10) << kBrown;
    QTest::newRow("right wedge") << QPoint(16, 10) << kBrown;
    QTest::newRow("outline top") << QPoint(10, 0) << kBrown;
    QTest::newRow("outline bottom") << QPoint(10, 19) << kBrown;
    QTest::newRow("top wedge") << QPoint(10, 4) << kWhite;
    QTest::newRow("bottom wedge") << QPoint(10, 16) << kWhite;
    QTest::newRow("top-left corner") << QPoint(0, 0) << kWhite;
    QTest::newRow("right margin") << QPoint(22, 10) << kWhite;
    QTest::newRow("bottom margin") << QPoint(10, 22) << kWhite;
}

void TestImages::ball_hasBrownSidesAndWhiteWedges()
{
    QFETCH(QPoint, pixel);
    QFETCH(QRgb, colour);
    const QImage image = BallImage().toImage();
    QCOMPARE(image.size(), QSize(24, 24));
    QCOMPARE(at(image, pixel.x(), pixel.y()), colour);
}

void TestImages::aboutIcon_is32SquareWithAtMost16Colours()
{
    const QImage image = AboutIcon().toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(at(image, x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    // The limit alone would also let a blank picture through, so white, green, yellow and magenta
    // must be present.
    for (const QRgb needed : {kWhite, qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(255, 0, 255)})
        QVERIFY(colours.contains(needed));
}

QTEST_MAIN(TestImages)
#include "test_images.moc"
