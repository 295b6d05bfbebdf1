/*
 * Checks the conversion between twips, at 15 to the pixel, and screen pixels. A table drives the
 * single-value form through rounding, negative and out-of-range input, and two short tests cover
 * rectangles, points and the way back.
 */
#include "toolkit/Twips.h"

#include <QtTest>

#include <limits>

class TestTwips : public QObject {
    Q_OBJECT
private slots:
    void toPixels_data();
    void toPixels();
    void rectangles_convertEachSide();
    void pointerPositions_becomeTwips();
};

void TestTwips::toPixels_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("one pixel") << 15.0 << 1;
    QTest::newRow("marker left 5760") << 5760.0 << 384;
    QTest::newRow("client width") << 12375.0 << 825;
    QTest::newRow("left 1 draws at 0") << 1.0 << 0;
    QTest::newRow("7 rounds down") << 7.0 << 0;
    // 7.5 / 15 is exactly 0.5, and halves go towards positive infinity: 0.5 gives 1, while -0.5
    // further down gives 0. Rounding halves away from zero would turn that row into -1.
    QTest::newRow("7.5 is half, goes up") << 7.5 << 1;
    QTest::newRow("8 rounds up") << 8.0 << 1;
    QTest::newRow("label offset 340") << 340.0 << 23;
    QTest::newRow("negative -7.5 goes up to 0") << -7.5 << 0;
    QTest::newRow("negative -8") << -8.0 << -1;
    QTest::newRow("negative -105") << -105.0 << -7;
    // 3e38 / 15 does not fit an int, and such a cast is undefined in C++, so the result must be
    // clamped first.
    QTest::newRow("huge from a damaged file") << 3e38 << Twips::MaxPixels;
    QTest::newRow("huge negative") << -3e38 << -Twips::MaxPixels;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << Twips::MaxPixels;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << -Twips::MaxPixels;
}

void TestTwips::toPixels()
{
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QCOMPARE(Twips::ToPixels(twips), pixels);
}

void TestTwips::rectangles_convertEachSide()
{
    // The last two values are width and height, not a far corner: 5775 / 15 = 385 and 9855 / 15 =
    // 657.
    QCOMPARE(Twips::ToPixels(6360, 120, 5775, 9855), QRect(424, 8, 385, 657));
    QCOMPARE(Twips::ToPixels(5760, 2280), QPoint(384, 152));
}

void TestTwips::pointerPositions_becomeTwips()
{
    QCOMPARE(Twips::FromPixels(12), 180.0f);
    QCOMPARE(Twips::FromPixels(-3), -45.0f);
    QCOMPARE(Twips::FromPixels(0.5), 7.5f);
}

QTEST_GUILESS_MAIN(TestTwips)
#include "test_twips.moc"
