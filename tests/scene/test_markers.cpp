/*
 * Checks how scene::PaintPlayer, PaintBall and PaintNumber draw, by painting onto small QImages
 * and reading the pixels back. At scale 1 the result has to equal the board's own images pixel for
 * pixel; at scale 4 there is no reference image, so the tests check geometry and colour counts
 * instead. The helpers supply both drawing routes, one passing the scale to the paint call and one
 * scaling the painter, and the 4x tests run the same assertions over each. Fractional positions
 * and the white boxes behind markers and numbers are checked at single pixels on either side of an
 * edge.
 */
#include "scene/Markers.h"

#include "resources/Images.h"

#include <QtTest>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// qRgb sets alpha to 255, and pixel() on an RGB32 image returns alpha 255 too, so these values can
// be compared with == directly.
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

QImage whiteImage(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

// Paints with the marker's box at the image's origin, so the pixel coordinates in the tests are
// offsets within the box. An empty angle means no facing line.
QImage player(double scale, QRgb team, std::optional<double> angle, int size)
{
    QImage image = whiteImage(size);
    QPainter painter(&image);
    scene::PaintPlayer(painter, QPointF(0, 0), scale, QColor(team), angle);
    return image;
}

// The same marker drawn as vectors: a painter that scales is no longer
// pixel-exact, as on a PDF page.
QImage vectorPlayer(double scale, QRgb team, std::optional<double> angle, int size)
{
    QImage image = whiteImage(size);
    QPainter painter(&image);
    // The painter carries the scale and the call below passes 1, so the marker covers the same
    // pixels as player() with the same scale.
    painter.scale(scale, scale);
    scene::PaintPlayer(painter, QPointF(0, 0), 1, QColor(team), angle);
    return image;
}

// Each comparison yields 0 or 1. The match is exact, so a blended edge pixel counts for neither of
// its two colours.
int count(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// QImage equality also compares the pixel format, so the pixmap is brought to the RGB32 format
// that whiteImage() uses.
QImage opaque(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestMarkers : public QObject {
    Q_OBJECT
private slots:
    void playerAt1x_isTheBoardsImage_data();
    void playerAt1x_isTheBoardsImage();
    void ballAt1x_isTheBoardsImage();
    void markerAt1x_fillsItsWhiteBox();
    void playerAt4x_isSharpAndRound_data();
    void playerAt4x_isSharpAndRound();
    void angleOf45_putsTheLineUpAndRight_data();
    void angleOf45_putsTheLineUpAndRight();
    void markerOnAFractionalPlace_landsOnTheNearestPixel();
    void number_isTheTeamColourOnWhite();
};

void TestMarkers::playerAt1x_isTheBoardsImage_data()
{
    QTest::addColumn<bool>("red");
    QTest::addColumn<int>("k");
    for (const bool red : {true, false}) {
        for (int k = 0; k < 12; ++k)
            QTest::addRow("%s facing %d", red ? "red" : "black", k) << red << k;
        // 12 and -1 are the first values past each end of 0..11; a slip in either bound would show
        // here.
        QTest::addRow("%s facing 12 (none)", red ? "red" : "black") << red << 12;
        QTest::addRow("%s facing -1 (none)", red ? "red" : "black") << red << -1;
    }
}

void TestMarkers::playerAt1x_isTheBoardsImage()
{
    QFETCH(bool, red);
    QFETCH(int, k);
    const QImage board = opaque(red ? RedFacingImage(k) : BlackFacingImage(k));
    std::optional<double> angle;
    // Twelve facings of 30 degrees each: 3 becomes 90 and 11 becomes 330. Outside the range the
    // angle stays empty, and the board's image for that k must then show no line either.
    if (k >= 0 && k < 12)
        angle = k * 30.0;
    const QImage drawn = player(1, red ? kRed : kBlack, angle, 24);
    QCOMPARE(drawn, board);
}

void TestMarkers::ballAt1x_isTheBoardsImage()
{
    QImage drawn = whiteImage(24);
    QPainter painter(&drawn);
    scene::PaintBall(painter, QPointF(0, 0), 1);
    painter.end();
    QCOMPARE(drawn, opaque(BallImage()));
}

// The board's marker box is 25 pixels, one more than its image: the scene
// paints the whole box white, over whatever lies below.
void TestMarkers::markerAt1x_fillsItsWhiteBox()
{
    // Box corner at (1, 1) and 25 pixels wide gives 1..25, so 27 pixels leave a rim one pixel wide
    // that must stay black on each side.
    QImage image(27, 27, QImage::Format_RGB32);
    image.fill(kBlack);
    QPainter painter(&image);
    scene::PaintPlayer(painter, QPointF(1, 1), 1, QColor(kRed), 0.0);
    painter.end();
    QCOMPARE(image.pixel(0, 0), kBlack);
    QCOMPARE(image.pixel(1, 1), kWhite);
    QCOMPARE(image.pixel(25, 25), kWhite);
    QCOMPARE(image.pixel(26, 25), kBlack);
    QCOMPARE(image.pixel(25, 26), kBlack);
}

void TestMarkers::playerAt4x_isSharpAndRound_data()
{
    QTest::addColumn<bool>("vector");
    QTest::addColumn<QRgb>("team");
    QTest::newRow("red, pixel by pixel") << false << kRed;
    QTest::newRow("black, pixel by pixel") << false << kBlack;
    QTest::newRow("red, as vectors") << true << kRed;
}

// At 4x the disc is 96 pixels across: every pixel is the team colour or
// white (no blur), and the disc covers pi * 48^2 pixels.
void TestMarkers::playerAt4x_isSharpAndRound()
{
    QFETCH(bool, vector);
    QFETCH(QRgb, team);
    const QImage disc = vector ? vectorPlayer(4, team, std::nullopt, 100) : player(4, team, std::nullopt, 100);
    // A single antialiased pixel would have a third colour and make the sum fall short of 10000.
    QCOMPARE(count(disc, team) + count(disc, kWhite), 100 * 100);
    const double area = std::numbers::pi * 48 * 48;
    // The area is about 7238, so the count may be off by some 72 pixels, which leaves room for the
    // stepped edge.
    QVERIFY2(std::abs(count(disc, team) - area) < area * 0.01, qPrintable(QString::number(count(disc, team))));
    // Round: as wide as it is tall, and centred at (48, 48).
    QCOMPARE(disc.pixel(0, 48), team);
    QCOMPARE(disc.pixel(95, 48), team);
    QCOMPARE(disc.pixel(48, 0), team);
    QCOMPARE(disc.pixel(48, 95), team);
    // Column 95 is the disc's last, so 96 is already outside. Pixel (4, 4) lies about 61 pixels
    // from the centre, beyond the radius of 48, and would be coloured if the shape were a square.
    QCOMPARE(disc.pixel(96, 48), kWhite);
    QCOMPARE(disc.pixel(4, 4), kWhite);
    // With a line the only other colour is still white.
    const QImage facing = vector ? vectorPlayer(4, team, 90.0, 100) : player(4, team, 90.0, 100);
    QCOMPARE(count(facing, team) + count(facing, kWhite), 100 * 100);
    // 90 degrees points right. The pixel 30 to the left keeps the team colour, which shows that
    // the line runs from the centre to one side and not across the whole disc.
    QCOMPARE(facing.pixel(48 + 30, 48), kWhite);
    QCOMPARE(facing.pixel(48 - 30, 48), team);
}

void TestMarkers::angleOf45_putsTheLineUpAndRight_data()
{
    QTest::addColumn<bool>("vector");
    QTest::newRow("pixel by pixel") << false;
    QTest::newRow("as vectors") << true;
}

// 45 degrees clockwise from up: the line's pixels, away from the centre,
// all lie right of it and above it.
void TestMarkers::angleOf45_putsTheLineUpAndRight()
{
    QFETCH(bool, vector);
    const QImage image = vector ? vectorPlayer(4, kBlack, 45.0, 100) : player(4, kBlack, 45.0, 100);
    int onLine = 0;
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            // Half a pixel is added to measure from the pixel's middle; the centre (48, 48) is a
            // corner between four pixels.
            const double dx = x + 0.5 - 48;
            const double dy = y + 0.5 - 48;
            const double r = std::hypot(dx, dy);
            // Beyond 44 the white background outside the disc would come into play. Nearer than 8
            // the band, 4 pixels to each side of its axis, may cross into the other quadrants; at
            // 8 its edge is still about 2 pixels clear of them.
            if (r > 44 || r < 8 || image.pixel(x, y) != kWhite)
                continue;
            ++onLine;
            QVERIFY2(dx > 0 && dy < 0, qPrintable(QStringLiteral("white at %1,%2").arg(x).arg(y)));
        }
    }
    // The band is 8 pixels wide and about 36 long there.
    QVERIFY2(onLine > 250, qPrintable(QString::number(onLine)));
    QCOMPARE(image.pixel(48 + 20, 48 - 20), kWhite);
    QCOMPARE(image.pixel(48 - 20, 48 + 20), kBlack);
}

void TestMarkers::markerOnAFractionalPlace_landsOnTheNearestPixel()
{
    QImage image = whiteImage(40);
    QPainter painter(&image);
    // 3.5 rounds up to 4 and 2.49 down to 2, so the box starts at (4, 2). The pairs below test the
    // disc's first row and first column against the pixel just before each.
    scene::PaintPlayer(painter, QPointF(3.5, 2.49), 1, QColor(kRed), std::nullopt);
    painter.end();
    // The disc's top row is row 0 of the image (x 9..14): here 2 + 0.
    QCOMPARE(image.pixel(4 + 11, 2), kRed);
    QCOMPARE(image.pixel(4 + 11, 1), kWhite);
    QCOMPARE(image.pixel(4, 2 + 11), kRed);
    QCOMPARE(image.pixel(3, 2 + 11), kWhite);
}

void TestMarkers::number_isTheTeamColourOnWhite()
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(kBlack);
    QPainter painter(&image);
    scene::PaintNumber(painter, QPointF(2, 2), 1, QStringLiteral("3"), QColor(kRed), QFont());
    painter.end();
    QCOMPARE(image.pixel(1, 1), kBlack);
    QCOMPARE(image.pixel(2, 2), kWhite);
    // The white box is 9 pixels wide: from x = 2 it ends at 10, and 11 is still black.
    QCOMPARE(image.pixel(2 + 8, 2 + 11), kWhite);
    QCOMPARE(image.pixel(2 + 9, 2 + 11), kBlack);
    int reddish = 0;
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 11; ++x)
            reddish += qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 100;
    QVERIFY(reddish > 3);
}

// QPixmap and fonts need a running GUI application, which this macro creates.
QTEST_MAIN(TestMarkers)
#include "test_markers.moc"
