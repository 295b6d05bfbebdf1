/*
 * Checks the still picture of one frame: LayoutFor divides the given size between court and
 * caption, CaptionLines wraps and cuts the comment, and ComposeImage draws both. The layout is
 * tested against worked numbers first, and the pixel tests then use the same LayoutFor to know
 * where ink may appear. The court part must equal scene::BoardImage for the layout's view, pixel
 * by pixel. Text widths depend on the Japanese font, so a test makes sure that the font wanted is
 * the one found.
 */
#include "export/Caption.h"
#include "export/Composer.h"

#include "model/ClassFrame.h"
#include "scene/BoardScene.h"
#include "scene/Pose.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QtTest>

namespace {

// A frame whose markers stand over the court, off the line-up.
scene::Pose playPose()
{
    ClassFrame f;
    f.PutRED_x(1, 2800);
    f.PutRED_y(1, 4900);
    f.PutRED_rot(2, 3);
    f.PutBLK_x(3, 900);
    f.PutBLK_y(3, 1500);
    f.PutBall_x(3080);
    f.PutBall_y(5090);
    return scene::PoseOf(f);
}

QString longComment()
{
    // Sixty sentences of 26 full-width characters, each ended by \r\n: too much for the captions
    // tested here, so both wrapping and cutting come into play.
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("右サイドでスクリーンをかけてからゴール下へ走り込む。\r\n");
    return text;
}

// Pixels not white outside the given rectangles (outside them all).
int inkOutside(const QImage &image, const QList<QRectF> &allowed)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A pixel is judged by its centre, so one on a fractional edge belongs to one side
            // only. With a court ending at x = 663.652, pixel 663 (centre 663.5) is inside and
            // pixel 664 is outside. An empty list allows nothing, and all ink counts.
            const QPointF centre(x + 0.5, y + 0.5);
            const bool inside = std::any_of(allowed.begin(), allowed.end(),
                                            [&](const QRectF &r) { return r.contains(centre); });
            if (!inside && image.pixel(x, y) != qRgb(255, 255, 255))
                ++ink;
        }
    return ink;
}

bool near(const QRectF &a, const QRectF &b)
{
    // The expected rectangles are written with three decimals, so an exact comparison would fail
    // on the rounding.
    const auto close = [](double p, double q) { return std::abs(p - q) < 0.01; };
    return close(a.x(), b.x()) && close(a.y(), b.y()) && close(a.width(), b.width())
        && close(a.height(), b.height());
}

} // namespace

// The picture of one frame: where the court and the caption go, the text
// that fits, and the board as the scene draws it.
class TestComposer : public QObject {
    Q_OBJECT
private slots:
    void layout_placesCourtAndCaption_data();
    void layout_placesCourtAndCaption();
    void japaneseFont_isIpaGothic();
    void shortComment_keepsItsLines();
    void longComment_isCutAtTheLastLineThatFits_withEllipsis();
    void longComment_staysInsideItsCaption_data();
    void longComment_staysInsideItsCaption();
    void court_isTheBoardImageOfTheSameView_data();
    void court_isTheBoardImageOfTheSameView();
    void captionsOff_drawNothingButTheCourt();
    void composedImage_isOpaqueOfTheGivenSize();
};

void TestComposer::layout_placesCourtAndCaption_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("captions");
    QTest::addColumn<QRectF>("court");
    QTest::addColumn<QRectF>("caption");
    // The margin is 1/40 of the height, here 27. The court keeps the shape 424 by 690, so at full
    // height it is 1080 × 424 / 690 = 663.652 wide. The caption starts 27 further on, at 690.652,
    // and its width is 1920 - 690.652 - 27 = 1202.348.
    QTest::newRow("1920x1080: caption beside")
        << QSize(1920, 1080) << true << QRectF(0, 0, 663.652, 1080) << QRectF(690.652, 27, 1202.348, 1026);
    QTest::newRow("1280x720: caption beside")
        << QSize(1280, 720) << true << QRectF(0, 0, 442.435, 720) << QRectF(460.435, 18, 801.565, 684);
    QTest::newRow("1080x1080: beside, 38% left")
        << QSize(1080, 1080) << true << QRectF(0, 0, 663.652, 1080) << QRectF(690.652, 27, 362.348, 1026);
    QTest::newRow("825x690: the board's own size, court at 1x")
        << QSize(825, 690) << true << QRectF(0, 0, 424, 690) << QRectF(441.25, 17.25, 366.5, 655.5);
    // In portrait the court takes three quarters of the height, 960, and is centred: (720 -
    // 589.913) / 2 = 65.043. The caption starts a margin of 32 below it, at 992, and ends 32 above
    // the bottom edge.
    QTest::newRow("720x1280 portrait: caption below")
        << QSize(720, 1280) << true << QRectF(65.043, 0, 589.913, 960) << QRectF(32, 992, 656, 256);
    QTest::newRow("1920x1080 without captions: centred")
        << QSize(1920, 1080) << false << QRectF(628.174, 0, 663.652, 1080) << QRectF();
    // Here the width is the limit: 720 × 690 / 424 = 1171.698 high, which leaves 54.151 above and
    // below.
    QTest::newRow("720x1280 without captions: centred")
        << QSize(720, 1280) << false << QRectF(0, 54.151, 720, 1171.698) << QRectF();
}

void TestComposer::layout_placesCourtAndCaption()
{
    QFETCH(QSize, size);
    QFETCH(bool, captions);
    QFETCH(QRectF, court);
    QFETCH(QRectF, caption);
    const PictureLayout layout = LayoutFor(size, captions);
    QVERIFY2(near(layout.court, court), qPrintable(QDebug::toString(layout.court)));
    QVERIFY2(near(layout.caption, caption), qPrintable(QDebug::toString(layout.caption)));
    QCOMPARE(layout.view.deviceRect(), layout.court);
    QCOMPARE(layout.view.region, scene::CourtRegion);
}

void TestComposer::japaneseFont_isIpaGothic()
{
    // QFontInfo tells which font was really matched, not which was asked for, so a silent fallback
    // to another family shows up here.
    const QFontInfo info(caption::JapaneseFont(30));
    QVERIFY2(info.family().startsWith(QLatin1String("IPA")), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), 30);
}

void TestComposer::shortComment_keepsItsLines()
{
    // Nine full-width characters at 20 pixels take about 180 of the 400 available, so neither line
    // wraps. The \r\n must count as a single break, with no empty line or stray \r.
    const QFont font = caption::JapaneseFont(20);
    const QStringList lines =
        caption::CaptionLines(QStringLiteral("４番がボールを運ぶ\r\n５番はコーナーへ"), font, QSizeF(400, 200));
    QCOMPARE(lines, (QStringList{QStringLiteral("４番がボールを運ぶ"), QStringLiteral("５番はコーナーへ")}));
}

void TestComposer::longComment_isCutAtTheLastLineThatFits_withEllipsis()
{
    const QFont font = caption::JapaneseFont(20);
    // A sentence needs about 26 × 20 = 520 pixels, so the first one already wraps within 300. The
    // first line is therefore a plain beginning of the comment, without a line break in it.
    const QSizeF box(300, 200);
    const QStringList lines = caption::CaptionLines(longComment(), font, box);
    const QFontMetricsF metrics(font);
    // Only whole lines count: with a line spacing of 22, 200 / 22 = 9.09 would give 9. The
    // ellipsis belongs to the last line and must fit its width too.
    QCOMPARE(lines.size(), int(box.height() / metrics.lineSpacing()));
    QVERIFY(lines.back().endsWith(QStringLiteral("…")));
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= box.width(), qPrintable(line));
    // The first lines are the comment's own, wrapped.
    QVERIFY(longComment().startsWith(lines.front()));
}

void TestComposer::longComment_staysInsideItsCaption_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("beside") << QSize(1280, 720);
    QTest::newRow("below") << QSize(720, 1280);
    QTest::newRow("small") << QSize(320, 180);
}

void TestComposer::longComment_staysInsideItsCaption()
{
    QFETCH(QSize, size);
    const QImage image = ComposeImage(size, playPose(), 12, longComment(), true);
    const PictureLayout layout = LayoutFor(size, true);
    QCOMPARE(inkOutside(image, {layout.court, layout.caption}), 0);
    // And there is text in the caption.
    QVERIFY(inkOutside(image, {layout.court}) > 0);
}

void TestComposer::court_isTheBoardImageOfTheSameView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("captions");
    QTest::newRow("825x690, 1x") << QSize(825, 690) << true;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
    QTest::newRow("720x1280 portrait") << QSize(720, 1280) << true;
    QTest::newRow("1280x720 without captions, centred off the grid") << QSize(1280, 720) << false;
}

void TestComposer::court_isTheBoardImageOfTheSameView()
{
    QFETCH(QSize, size);
    QFETCH(bool, captions);
    const scene::Pose pose = playPose();
    const QImage composed = ComposeImage(size, pose, 3, QStringLiteral("速攻"), captions);
    const PictureLayout layout = LayoutFor(size, captions);
    const QImage board = scene::BoardImage(pose, layout.view);
    // Rounded outwards, so that edge pixels the court covers only in part are compared too:
    // without captions at 1280x720 it runs from 418.783 to 861.217, giving columns 418 to 861. The
    // cut with the picture keeps pixel() within its bounds.
    const QRect court = layout.court.toAlignedRect().intersected(composed.rect());
    int differ = 0;
    for (int y = court.top(); y <= court.bottom(); ++y)
        for (int x = court.left(); x <= court.right(); ++x)
            differ += composed.pixel(x, y) != board.pixel(x, y);
    QCOMPARE(differ, 0);
}

void TestComposer::captionsOff_drawNothingButTheCourt()
{
    const QSize size(1280, 720);
    const QImage image = ComposeImage(size, playPose(), 12, longComment(), false);
    // The long comment is passed all the same, so that any caption drawn despite the setting would
    // leave ink outside the court.
    QCOMPARE(inkOutside(image, {LayoutFor(size, false).court}), 0);
}

void TestComposer::composedImage_isOpaqueOfTheGivenSize()
{
    // Odd numbers on both sides show that the size is not rounded to even ones.
    const QImage image = ComposeImage(QSize(641, 359), playPose(), 1, QString(), true);
    QCOMPARE(image.size(), QSize(641, 359));
    QCOMPARE(image.format(), QImage::Format_RGB32);
}

QTEST_MAIN(TestComposer)
#include "test_composer.moc"
