/*
 * Checks scene::PaintMarks by painting hand-made marks onto a white page and comparing pixels. A
 * mark drawn from a later starting share must lose its tail and keep its head, and a defensive
 * mark must come out lighter and with less ink. The last test gives both painter and reading
 * coordinates of up to 1e38 and limits the time they take. Pages are compared through the bounding
 * box and number of changed pixels, so the tests do not depend on the exact shape of a symbol.
 */
#include "PlayBuilder.h"

#include "reading/PlayReading.h"
#include "scene/NotationPainter.h"
#include "scene/View.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace playbuilder;

namespace {

// `from` is the share of the way already covered: 0 draws the whole mark, 0.5 what is left of it
// from the middle on.
QImage painted(const QList<reading::Mark> &marks, double from = 0)
{
    QImage image(424, 690, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene::PaintMarks(painter, marks, {}, from);
    return image;
}

// Both images must have the same size. The box starts as a null QRect, which |= replaces with the
// first changed pixel; with no change it stays null.
int changedPixels(const QImage &a, const QImage &b, QRect *within = nullptr)
{
    int n = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++n;
                box |= QRect(x, y, 1, 1);
            }
    if (within)
        *within = box;
    return n;
}

} // namespace

// The notation's drawing: what stays of a mark as its marker moves on, and
// marks that run far off the court.
class TestNotationPainter : public QObject {
    Q_OBJECT
private slots:
    void wayAhead_shrinksAsTheMarkerMovesOn_data();
    void wayAhead_shrinksAsTheMarkerMovesOn();
    void defence_isLighter();
    void markFarOffTheCourt_isDrawnAtOnce_data();
    void markFarOffTheCourt_isDrawnAtOnce();
};

void TestNotationPainter::wayAhead_shrinksAsTheMarkerMovesOn_data()
{
    QTest::addColumn<int>("symbolNumber");
    // The symbol travels as an int, a type QTest already knows, and is cast back in the test.
    for (const reading::Symbol s : {reading::Symbol::Run, reading::Symbol::Dribble, reading::Symbol::Pass, reading::Symbol::Shot})
        QTest::newRow(qPrintable(nameOf(s))) << int(s);
}

void TestNotationPainter::wayAhead_shrinksAsTheMarkerMovesOn()
{
    QFETCH(int, symbolNumber);
    const auto symbol = static_cast<reading::Symbol>(symbolNumber);
    // Runs and dribbles belong to a player, passes and shots to the ball. The mark lies flat at y
    // = 6000, so left and right of the changed box are its tail and head.
    const reading::Mark mark{symbol == reading::Symbol::Run || symbol == reading::Symbol::Dribble ? R1 : Ball,
                           symbol, false, false, {{1000, 6000}, {5000, 6000}, {}, {}}, {}};
    const QImage blank = painted({});
    const QImage whole = painted({mark});
    const QImage half = painted({mark}, 0.5);
    QRect wholeBox, halfBox;
    QVERIFY(changedPixels(blank, whole, &wholeBox) > 50);
    QVERIFY(changedPixels(blank, half, &halfBox) > 20);
    // The head stays where it was; the tail has gone past the middle.
    QCOMPARE(halfBox.right(), wholeBox.right());
    // 15 twips make a pixel: the middle, 3000, is at pixel 200, and the 5 pixels less allow for
    // the width of the stroke.
    QVERIFY2(halfBox.left() > (1000 + 5000) / 2 / 15 - 5, qPrintable(QString::number(halfBox.left())));
    QVERIFY(wholeBox.left() < 1000 / 15 + 2);
}

void TestNotationPainter::defence_isLighter()
{
    reading::Mark attack{B1, reading::Symbol::Run, false, false, {{1000, 6000}, {5000, 6000}, {}, {}}, {}};
    reading::Mark defence = attack;
    defence.defence = true;
    QVERIFY(scene::MarkColour(defence).lightness() > scene::MarkColour(attack).lightness() + 80);
    // Thinner too: less ink.
    const auto ink = [](const QImage &image) {
        // White adds 0 and black 255 per pixel, so the empty page does not count and the sum grows
        // with both darkness and area.
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    // Lighter colour alone may not be enough to halve the ink; thickness counts as well.
    QVERIFY(ink(painted({defence})) < 0.5 * ink(painted({attack})));
}

void TestNotationPainter::markFarOffTheCourt_isDrawnAtOnce_data()
{
    QTest::addColumn<int>("symbolNumber");
    for (const reading::Symbol s : {reading::Symbol::Dribble, reading::Symbol::Pass, reading::Symbol::Shot})
        QTest::newRow(qPrintable(nameOf(s))) << int(s);
}

void TestNotationPainter::markFarOffTheCourt_isDrawnAtOnce()
{
    QFETCH(int, symbolNumber);
    const auto symbol = static_cast<reading::Symbol>(symbolNumber);
    // A file may place a marker anywhere a float reaches.
    const reading::Mark mark{R1, symbol, false, false, {{1000, 6000}, {3e30, -2e30}, {}, {}}, {}};
    QElapsedTimer clock;
    clock.start();
    const QImage image = painted({mark}, 0.25);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // And the reading of such a play is as quick.
    const QList<ClassFrame> frames = play({[](ClassFrame &f) { with(f, R1, 1000, 6000); },
                                           [](ClassFrame &f) { with(f, R1, 3e30, -2e30); },
                                           [](ClassFrame &f) { with(f, R1, -1e38, 1e38); }});
    const reading::PlayReading reading(frames);
    // Despite the huge distance the move must still be read as a plain dribble, with no other
    // marks beside it.
    QCOMPARE(described(reading.MarksFrom(1)), QStringLiteral("R1 dribble"));
    painted(reading.MarksFrom(1), 0.5);
    painted(reading.MarksFrom(2), 0.5);
    // The clock has run since before the first painting, so 4 seconds cover that, the reading and
    // both further paintings.
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestNotationPainter)
#include "test_notationpainter.moc"
