#include "scene/CourtDrawing.h"
#include "scene/View.h"

#include <QtTest>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

enum class Layer { Lines, Outlines, Both };

QImage court(const scene::View &view, QSize size, Layer layer = Layer::Both)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter painter(&image);
    if (layer != Layer::Lines)
        scene::PaintCourtOutlines(painter, view);
    if (layer != Layer::Outlines)
        scene::PaintCourtLines(painter, view);
    return image;
}

bool onlyBlackAndWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBlack && image.pixel(x, y) != kWhite)
                return false;
    return true;
}

// The black run through (x, y) along a column (down) or a row (across).
int runThrough(const QImage &image, int x, int y, bool down)
{
    if (image.pixel(x, y) != kBlack)
        return 0;
    int n = 1;
    for (int d = 1; image.pixel(down ? x : x - d, down ? y - d : y) == kBlack; ++d)
        ++n;
    for (int d = 1; image.pixel(down ? x : x + d, down ? y + d : y) == kBlack; ++d)
        ++n;
    return n;
}

int blackCount(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == kBlack;
    return n;
}

} // namespace

class TestCourtDrawing : public QObject {
    Q_OBJECT
private slots:
    void court_hasItsPieces();
    void linesAt2x_areTheBoardsLinesGrown();
    void lineWidth_growsWithTheScale_data();
    void lineWidth_growsWithTheScale();
    void courtIn1920x1080_isSharpAndCentred();
};

void TestCourtDrawing::court_hasItsPieces()
{
    QCOMPARE(scene::CourtLines().size(), 23);
    QCOMPARE(scene::CourtOutlines().size(), 27);
}

// Each board pixel of a line becomes a 2 x 2 block: drawn again at twice the
// resolution, not a picture made bigger, and no finer or coarser.
void TestCourtDrawing::linesAt2x_areTheBoardsLinesGrown()
{
    const QImage one = court({}, QSize(424, 690), Layer::Lines);
    const QImage two = court({scene::CourtRegion, 2, {}}, QSize(848, 1380), Layer::Lines);
    QCOMPARE(two, one.scaled(848, 1380, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // The outlines are drawn again too: sharp, twice as long and, with the
    // pen widened by half so that their three rings stay one band, three
    // times as thick, so about six times the black.
    const QImage rings1 = court({}, QSize(424, 690), Layer::Outlines);
    const QImage rings2 = court({scene::CourtRegion, 2, {}}, QSize(848, 1380), Layer::Outlines);
    QVERIFY(onlyBlackAndWhite(rings2));
    const double ratio = double(blackCount(rings2)) / blackCount(rings1);
    QVERIFY2(ratio > 5 && ratio < 6.5, qPrintable(QString::number(ratio)));
}

void TestCourtDrawing::lineWidth_growsWithTheScale_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<int>("maxWidth");
    QTest::newRow("1x: 3 pixels") << 1.0 << 3 << 3;
    QTest::newRow("2x: 6 pixels") << 2.0 << 6 << 6;
    QTest::newRow("3x: 9 pixels") << 3.0 << 9 << 9;
    QTest::newRow("1.5x: 4 or 5 pixels") << 1.5 << 4 << 5;
}

void TestCourtDrawing::lineWidth_growsWithTheScale()
{
    QFETCH(double, scale);
    QFETCH(int, minWidth);
    QFETCH(int, maxWidth);
    const scene::View view{scene::CourtRegion, scale, {}};
    const QSize size(std::ceil(424 * scale), std::ceil(690 * scale));
    const QImage image = court(view, size);
    QVERIFY(onlyBlackAndWhite(image));
    // The top end line (y = 360 twips) across x = 1500 twips, and the left
    // side line (x = 480) at y = 3000.
    const QPointF top = view.toDevice(scene::BoardPixels(1500, 360));
    const QPointF left = view.toDevice(scene::BoardPixels(480, 3000));
    const int across = runThrough(image, int(top.x()), int(top.y() + 0.5 * scale), true);
    const int side = runThrough(image, int(left.x() + 0.5 * scale), int(left.y()), false);
    QVERIFY2(across >= minWidth && across <= maxWidth, qPrintable(QString::number(across)));
    QVERIFY2(side >= minWidth && side <= maxWidth, qPrintable(QString::number(side)));
}

void TestCourtDrawing::courtIn1920x1080_isSharpAndCentred()
{
    const scene::View view = scene::FitInto(scene::CourtRegion, QRectF(0, 0, 1920, 1080));
    const QImage image = court(view, QSize(1920, 1080));
    QVERIFY(onlyBlackAndWhite(image));
    // Nothing in the bars left and right of the court.
    for (int y = 0; y < 1080; y += 7) {
        QCOMPARE(image.pixel(int(view.origin.x()) - 2, y), kWhite);
        QCOMPARE(image.pixel(int(view.deviceRect().right()) + 2, y), kWhite);
    }
    // Centre circle: its outline, 600..635 twips from the centre, is a band
    // of about 35 / 15 * scale pixels on the line through its centre.
    const QPointF centre = view.toDevice(scene::BoardPixels(3000, 5040));
    const QPointF band = view.toDevice(scene::BoardPixels(3000, 5040 - 618));
    const int thick = runThrough(image, int(centre.x()), int(band.y()), true);
    QVERIFY2(thick >= 3 && thick <= 6, qPrintable(QString::number(thick)));
    QCOMPARE(image.pixel(int(centre.x()), int(view.toDevice(scene::BoardPixels(3000, 4800)).y())), kWhite);
    // The centre line, 3 board pixels thick: 4 or 5 device pixels here.
    const QPointF line = view.toDevice(scene::BoardPixels(1500, 5040));
    const int width = runThrough(image, int(line.x()), int(line.y() + 0.5 * view.scale), true);
    QVERIFY2(width >= 4 && width <= 5, qPrintable(QString::number(width)));
}

QTEST_MAIN(TestCourtDrawing)
#include "test_courtdrawing.moc"
