/*
 * Renders pictures of basketball plays at many sizes and judges them by layout values and by
 * single pixels. Most tests take a FrameStore from the plays helpers, sometimes change a comment
 * or a rotation in it, and hand it to scene::Composition::ForPlay; they then read layout() or
 * paint with image() and measure the result. The marker tests go round Composition and paint a
 * hand-made Pose through alone(), and the line-breaking tests call the caption functions directly.
 * No state is shared between tests, so a store must be filled before the Composition that is to
 * reflect it is built.
 */
#include "PlayStores.h"

#include "scene/Caption.h"
#include "scene/Composition.h"
#include "scene/CourtDrawing.h"
#include "scene/PictureMarkers.h"
#include "scene/PlayText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>

#include <cmath>

using scene::Court;
// QTest::addColumn and QFETCH carry Court through QVariant, which needs this declaration. It has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(scene::Court)

namespace {

// Travels through the test tables as an int, so unlike Court it needs no metatype; the tests cast
// it back with Play(play).
enum class Play { Upper, Lower, Full };

FrameStore storeOf(Play play)
{
    // Full leaves the switch and meets the return after it, so every path returns a store.
    switch (play) {
    case Play::Upper: return plays::upperHalf();
    case Play::Lower: return plays::lowerHalf();
    case Play::Full: break;
    }
    return plays::fullCourt();
}

QString japanese(int characters)
{
    // The sentence has 37 characters, each a single UTF-16 unit, so size() and left() count whole
    // characters and a cut never splits one.
    const QString sentence = QStringLiteral("右サイドでスクリーンをかけてからゴール下へ走り込み、５番はコーナーで待つ。");
    QString text;
    // Whole sentences are added until there are enough, then the surplus goes: for 200, five
    // copies give 185, a sixth gives 222, and left() keeps 200. Zero or less skips the loop and
    // gives an empty text.
    while (text.size() < characters)
        text += sentence;
    return text.left(characters);
}

// Pixels not white outside the given rectangles.
int inkOutside(const QImage &image, const QList<QRectF> &allowed)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A pixel belongs to a rectangle when its centre does. With a right edge at 100.4,
            // pixel 100 has its centre at 100.5 and counts as outside, so ink that spills even
            // there is found.
            const QPointF centre(x + 0.5, y + 0.5);
            const bool inside = std::any_of(allowed.begin(), allowed.end(),
                                            [&](const QRectF &r) { return r.contains(centre); });
            // The comparison is exact, so the faintest antialiased grey counts as ink. The images
            // must be opaque, as qRgb() carries full alpha.
            if (!inside && image.pixel(x, y) != qRgb(255, 255, 255))
                ++ink;
        }
    return ink;
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white; the three weights add up
// to 1.
double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        // Undoes the sRGB curve, since the weights below hold for linear light only. Dark values
        // lie on the curve's straight part, the rest on its power part.
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The order of the two colours doesn't matter, as the lighter is always divided by the darker. The
// result runs from 1 for equal colours to 1.05 / 0.05 = 21 for black on white.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The rows of near-white pixels in the middle column band of a disc: the
// digits' height.
int digitHeight(const QImage &image, QPointF centre, double radius)
{
    // -1 means that no light row has been met yet.
    int top = -1;
    int bottom = -1;
    // The band is narrower than the disc and stops at 0.9 of the radius, to keep the white outline
    // around the disc from being taken for a digit. Green is tested as well as red, because a red
    // disc is bright in red alone.
    for (int y = int(centre.y() - radius * 0.9); y <= int(centre.y() + radius * 0.9); ++y)
        for (int x = int(centre.x() - radius * 0.45); x <= int(centre.x() + radius * 0.45); ++x)
            if (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) > 200) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    // Both end rows count: light pixels from row 100 to row 130 give 31. Gaps inside a digit make
    // no difference, and a band without light pixels gives 0.
    return top < 0 ? 0 : bottom - top + 1;
}

// Only the markers in `shown`, through a full upright view of 1080 x 1920.
QImage alone(const scene::View &view, const scene::Pose &pose, std::initializer_list<int> shown)
{
    // The set names the markers to leave out, so it starts full and the wanted ones are cleared.
    // Indices 0 to 4 are the red players and 5 to 9 the black ones, so black[2] of a pose is
    // marker 7.
    scene::MarkerSet leftOut;
    leftOut.fill(true);
    for (int m : shown)
        leftOut[m] = false;
    QImage image(1080, 1920, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the white ground is what the colour checks compare
    // against.
    image.fill(Qt::white);
    QPainter painter(&image);
    scene::PaintPictureScene(painter, view, pose, leftOut);
    return image;
}

// A court line's grey, well off the white.
bool lined(QRgb c)
{
    // All three channels must be dark, so red, which is bright in one of them, does not pass for a
    // line.
    return qRed(c) < 200 && qGreen(c) < 200 && qBlue(c) < 200;
}

} // namespace

// The picture of a frame: where the court and the caption go, how large the
// court is, the texts that fit, and the markers as they are drawn.
class TestComposition : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs each private slot as a test, except that a slot ending in _data fills the table
    // for the slot of the same name without the ending. Renaming one of a pair cuts the link.
    void japaneseFont_isIpaGothic();
    void captionLines_breakWhereJapaneseMay_data();
    void captionLines_breakWhereJapaneseMay();
    void gifCaption_holdsWholeWords();
    void layout_meetsItsTargets_data();
    void layout_meetsItsTargets();
    void comment200_isNeverCut_data();
    void comment200_isNeverCut();
    void longerComment_growsTheCaption_thenIsCut();
    void caption_staysInItsArea_data();
    void caption_staysInItsArea();
    void defaultComment_isNotPrinted();
    void title_isPrinted();
    void captionsOff_drawOnlyTheCourt();
    void numbers_areReadableOnAPhone_data();
    void numbers_areReadableOnAPhone();
    void courtLine_passesUnderAMarker();
    void overlappingMarkers_stayApart();
    void facingLine_reachesTheRim();
    void overlays_drawThroughTheCourtsView();
    void image_isOpaqueOfItsSize();
};

void TestComposition::japaneseFont_isIpaGothic()
{
    // QFontInfo describes the font that was really found, where QFont would only repeat the
    // request. A missing font that the system replaced therefore shows up here.
    const QFontInfo info(caption::JapaneseFont(30));
    QVERIFY2(info.family().startsWith(QLatin1String("IPA")), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), 30);
}

void TestComposition::layout_meetsItsTargets_data()
{
    // Column names and types must match the QFETCH lines of the test, which look them up by name
    // at run time.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("play");
    QTest::addColumn<Court>("court");
    QTest::addColumn<double>("share");   // at least
    QTest::addColumn<bool>("below");
    // The plays as ints, to match the type of the column; a bare enum value would not stream into
    // it.
    const int upper = int(Play::Upper), lower = int(Play::Lower), full = int(Play::Full);
    QTest::newRow("1920x1080 half") << QSize(1920, 1080) << upper << Court::Top << 0.50 << false;
    QTest::newRow("1920x1080 lower half") << QSize(1920, 1080) << lower << Court::Bottom << 0.50 << false;
    // A full court lies on its side in a wide picture and stands upright in the square and tall
    // ones.
    QTest::newRow("1920x1080 full") << QSize(1920, 1080) << full << Court::Landscape << 0.40 << true;
    // As wide as the picture, the half court's lines take 45 % of it.
    QTest::newRow("1080x1920 half") << QSize(1080, 1920) << upper << Court::Top << 0.45 << true;
    QTest::newRow("1080x1920 full") << QSize(1080, 1920) << full << Court::Full << 0.40 << true;
    QTest::newRow("1280x720 half") << QSize(1280, 720) << upper << Court::Top << 0.50 << false;
    QTest::newRow("1280x720 full") << QSize(1280, 720) << full << Court::Landscape << 0.40 << true;
    QTest::newRow("1080x1080 half") << QSize(1080, 1080) << upper << Court::Top << 0.50 << true;
    QTest::newRow("1080x1080 full") << QSize(1080, 1080) << full << Court::Full << 0.25 << false;
    QTest::newRow("1080x1350 half") << QSize(1080, 1350) << upper << Court::Top << 0.50 << true;
    QTest::newRow("1080x1350 full") << QSize(1080, 1350) << full << Court::Full << 0.30 << true;
}

void TestComposition::layout_meetsItsTargets()
{
    QFETCH(QSize, size);
    QFETCH(int, play);
    QFETCH(Court, court);
    QFETCH(double, share);
    QFETCH(bool, below);
    const FrameStore store = storeOf(Play(play));
    const scene::Composition c =
        scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, true, QStringLiteral("giveandgo"));
    const scene::PictureLayout &layout = c.layout();
    QCOMPARE(c.playView().view.court, court);
    QVERIFY2(layout.courtShare(size) >= share, qPrintable(QString::number(layout.courtShare(size))));
    QCOMPARE(layout.below, below);
    const QRectF picture(QPointF(0, 0), QSizeF(size));
    const QRectF courtArea = layout.view.deviceRect();
    // The court may fill the picture to its edge, so a hundredth of a pixel is allowed for
    // rounding in the scale.
    QVERIFY(picture.adjusted(-0.01, -0.01, 0.01, 0.01).contains(courtArea));
    QVERIFY(picture.contains(layout.caption));
    // Rectangles that merely touch do not intersect, so the caption may start exactly where the
    // court ends.
    QVERIFY(!courtArea.intersects(layout.caption));
    QVERIFY(courtArea.contains(layout.lines));
    // Portrait: a half court as wide as the picture, the caption under it.
    if (size.height() > size.width() && court == Court::Top)
        QVERIFY2(std::abs(courtArea.width() - size.width()) < 0.5, qPrintable(QDebug::toString(courtArea)));
    // Fonts from the picture's height: the comment no smaller than 1/40.
    QVERIFY(layout.minCommentFont >= size.height() / 40.0 - 1e-9);
}

void TestComposition::comment200_isNeverCut_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("play");
    // Six sizes by two plays make twelve rows, with names such as "1920x1080 half" that can be
    // picked on the command line.
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 720), QSize(1080, 1080), QSize(1080, 1920),
                             QSize(1080, 1350), QSize(640, 360)})
        for (const Play play : {Play::Upper, Play::Full}) {
            const QByteArray name = QStringLiteral("%1x%2 %3")
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(play == Play::Full ? "full" : "half")
                                        .toUtf8();
            QTest::newRow(name.constData()) << size << int(play);
        }
}

// 200 characters fit whole at a font of at least 1/40 of the height, with
// a long title and a frame number of three digits.
void TestComposition::comment200_isNeverCut()
{
    QFETCH(QSize, size);
    QFETCH(int, play);
    FrameStore store = storeOf(Play(play));
    const QString comment = japanese(200) + QStringLiteral("\r\n") + japanese(20);
    store.Frames(2).PutComment(comment.left(200));
    const QString title = QStringLiteral("ゾーンプレス破り・右サイドからの展開");
    const scene::Composition c = scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, true, title);
    const QFont font = c.commentFont(comment.left(200));
    // Pixel sizes are whole numbers while a fortieth of the height need not be: 1350 / 40 is
    // 33.75, and a font of 33 still passes.
    QVERIFY2(font.pixelSize() >= size.height() / 40.0 - 1, qPrintable(QString::number(font.pixelSize())));
    // As painted: the lines that fit under the title and the number.
    QImage image = c.image({scene::PoseOf(store.Frames(2)), 255, comment.left(200)});
    const QRectF caption = c.layout().caption;
    const QFont title_ = c.titleFont();
    // Rebuilds the height used above the comment: at most two lines of title and one and a half of
    // the label. The box of height 1e9 lets CaptionLines return every title line, so that the
    // count isn't itself cut short.
    const double header = std::min(2, int(caption::CaptionLines(title, title_, QSizeF(caption.width(), 1e9)).size()))
            * caption::LineHeight(title_)
        + 1.5 * caption::LineHeight(c.labelFont());
    const QStringList lines = caption::CaptionLines(comment.left(200), font, caption.size() - QSizeF(0, header));
    QVERIFY(!lines.isEmpty());
    QVERIFY2(!lines.back().endsWith(QStringLiteral("…")), qPrintable(lines.back()));
    // Joined without a separator, the lines must give back the comment exactly; this catches
    // characters dropped or doubled at a break, which the check for "…" would miss.
    QCOMPARE(lines.join(QString()), comment.left(200));
    QCOMPARE(inkOutside(image, {c.layout().view.deviceRect(), caption}), 0);
}

void TestComposition::longerComment_growsTheCaption_thenIsCut()
{
    const QSize size(1920, 1080);
    FrameStore store = plays::upperHalf();
    // The measure for the steps below, built while the store still has its own comments. Each
    // later PutComment replaces the text of frame 1, and a new Composition is built to take it up.
    const scene::Composition plain = scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, true, QString());
    // 600 characters fit beside the court as it is, at a smaller font.
    store.Frames(1).PutComment(japanese(600));
    QCOMPARE(scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, true, QString()).layout().view.scale,
             plain.layout().view.scale);
    // 1200 make room for themselves.
    store.Frames(1).PutComment(japanese(1200));
    const scene::Composition grown = scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, true, QString());
    QVERIFY(grown.layout().view.scale < plain.layout().view.scale);
    // The court gives way to a long comment, but never below half of its plain scale.
    QVERIFY(grown.layout().view.scale >= 0.5 * plain.layout().view.scale);
    const QFont font = grown.commentFont(japanese(1200));
    QVERIFY(font.pixelSize() >= size.height() / 40);
    QVERIFY(!caption::CaptionLines(japanese(1200), font, grown.layout().caption.size()).back().endsWith(u'…'));
    // 3000 do not fit even so, and are cut with "…".
    store.Frames(1).PutComment(japanese(3000));
    const scene::Composition cut = scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, true, QString());
    // With the court at its smallest, the scale is half the largest one at which the shown area
    // would fit the whole picture, whichever of width and height limits it.
    QCOMPARE(cut.layout().view.scale, 0.5 * std::min(size.width() / cut.layout().view.shownSize().width(),
                                                     size.height() / cut.layout().view.shownSize().height()));
    const QFont smallest = cut.commentFont(japanese(3000));
    // The font has reached its floor as well: 1080 / 40 = 27 pixels. The text is cut only once
    // both the court and the type can shrink no further.
    QCOMPARE(smallest.pixelSize(), qCeil(size.height() / 40.0));
    QVERIFY(caption::CaptionLines(japanese(3000), smallest, cut.layout().caption.size()).back().endsWith(u'…'));
}

void TestComposition::caption_staysInItsArea_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("beside") << QSize(1280, 720);
    QTest::newRow("below") << QSize(720, 1280);
    QTest::newRow("small") << QSize(320, 180);
    // Type measured by the height alone would be wider than the picture.
    QTest::newRow("far taller than wide") << QSize(64, 4096);
    // A fortieth of 2400 is 60 pixels, at which just three full-width characters would fit across
    // 200.
    QTest::newRow("a strip") << QSize(200, 2400);
}

void TestComposition::caption_staysInItsArea()
{
    QFETCH(QSize, size);
    FrameStore store = plays::upperHalf();
    // Far more text than any of the sizes can hold, with a title of 307 characters on top, so that
    // both have to be cut or shrunk.
    store.Frames(2).PutComment(japanese(4000));
    const scene::Composition c = scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, true,
                                                             QStringLiteral("とても長い題名") + japanese(300));
    const QImage image = c.image(scene::FrameOf(store, 2));
    QCOMPARE(inkOutside(image, {c.layout().view.deviceRect(), c.layout().caption}), 0);
    // Shows that the caption was really painted. Without this, a picture with no text at all would
    // pass the check above.
    QVERIFY(inkOutside(image, {c.layout().view.deviceRect()}) > 0);
    // Nothing is cut at the caption's side: the frame's number on its line.
    const double label = QFontMetricsF(c.labelFont()).horizontalAdvance(caption::FrameLabel(255));
    QVERIFY2(label <= c.layout().caption.width(), qPrintable(QString::number(label)));
}

void TestComposition::defaultComment_isNotPrinted()
{
    const FrameStore store = plays::upperHalf();
    const scene::Composition c =
        scene::Composition::ForPlay(store, 1, 3, {1280, 720}, Court::Auto, true, QStringLiteral("a"));
    const scene::Pose pose = scene::PoseOf(store.Frames(1));
    // The picture without a comment, made by the same Composition as the others, so that a
    // difference can only come from the comment and not from the layout.
    const QImage none = c.image({pose, 1, QString()});
    for (const QString &placeholder : {QStringLiteral("COMMENTS"), QStringLiteral("COMMENTS 1"), QStringLiteral("COMMENTS 0")})
        QCOMPARE(c.image({pose, 1, placeholder}), none);
    // The counter-check: a real comment must change the picture, or the equalities above would
    // hold merely because comments are never drawn.
    QVERIFY(c.image({pose, 1, QStringLiteral("速攻")}) != none);
}

void TestComposition::title_isPrinted()
{
    const FrameStore store = plays::upperHalf();
    const QSize size(1280, 720);
    // Builds a new Composition for each title, so that a title's effect on the layout would show
    // too.
    const auto picture = [&](const QString &title) {
        return scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, true, title).image(scene::FrameOf(store, 1));
    };
    const QImage untitled = picture(QString());
    const QImage titled = picture(QStringLiteral("giveandgo"));
    QVERIFY(titled != untitled);
    // Only the caption differs: the court stands where it stood.
    const scene::Composition c = scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, true, QString());
    // Both pictures are cropped by the untitled layout. Had the title moved or shrunk the court,
    // the two crops would differ.
    QCOMPARE(titled.copy(c.layout().view.deviceRect().toRect()), untitled.copy(c.layout().view.deviceRect().toRect()));
}

void TestComposition::captionsOff_drawOnlyTheCourt()
{
    FrameStore store = plays::upperHalf();
    store.Frames(2).PutComment(japanese(100));
    const QSize size(1280, 720);
    // The title and the comment are given all the same; the false before the title is what has to
    // keep them out.
    const scene::Composition c = scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, false, QStringLiteral("t"));
    QVERIFY(c.layout().caption.isEmpty());
    const QImage image = c.image(scene::FrameOf(store, 2));
    QCOMPARE(inkOutside(image, {c.layout().view.deviceRect()}), 0);
    // The court alone fills the height, centred.
    QCOMPARE(qRound(c.layout().view.deviceRect().height()), 720);
    QCOMPARE(qRound(c.layout().view.deviceRect().center().x()), 640);
}

void TestComposition::numbers_areReadableOnAPhone_data()
{
    QTest::addColumn<int>("marker");
    // The column holds a marker index, not a shirt number: index 2 is red 3, and index 6 is black
    // 6 - 5 + 1 = 2.
    QTest::newRow("red 3") << 2;
    QTest::newRow("black 2") << 6;
}

// A 1080x1920 picture of a half-court play: the digits are at least 2.5 %
// of the height, white on the disc with a contrast of 4.5 or more.
void TestComposition::numbers_areReadableOnAPhone()
{
    QFETCH(int, marker);
    FrameStore store = plays::upperHalf();
    // The store counts players from 1, the pose from 0. A rotation step is a twelfth of a turn, so
    // 3 is 90 degrees clockwise from up.
    for (int i = 1; i <= 5; ++i) {
        store.Frames(1).PutRED_rot(i, 3);   // facing right: the line stays out of the digits' column
        store.Frames(1).PutBLK_rot(i, 3);
    }
    const QSize size(1080, 1920);
    // Both teams filled: white digits on either team's colour.
    const scene::Composition c = scene::Composition::ForPlay(store, 1, 3, size, Court::Auto, true, QStringLiteral("t"),
                                                             true, scene::DefenceStyle::Filled);
    QCOMPARE(c.playView().view.court, Court::Top);
    const scene::Pose pose = scene::PoseOf(store.Frames(1));
    const QImage image = c.image({pose, 1, QString()});
    const scene::PlacedMarker placed = scene::PlaceMarker(c.layout().view, pose, marker);
    // The radius is in board pixels; times the view's scale it is in picture pixels, as
    // digitHeight needs it.
    const double r = scene::PlayerRadius * c.layout().view.scale;
    const int height = digitHeight(image, placed.centre, r);
    // For a height of 1920 the digits must be at least 48 pixels tall.
    QVERIFY2(height >= 0.025 * size.height(), qPrintable(QString::number(height)));
    // Left of the digits and opposite the facing line, this spot shows the bare colour of the
    // disc. The exact comparison below relies on that.
    const QRgb disc = image.pixel((placed.centre + QPointF(-0.8 * r, 0)).toPoint());
    QCOMPARE(disc, (marker < 5 ? scene::PictureRed : scene::PictureBlack).rgb());
    const QRgb digit = image.pixel(placed.centre.toPoint() + QPoint(0, int(0.1 * r)));
    Q_UNUSED(digit);
    QVERIFY2(contrast(qRgb(255, 255, 255), disc) >= 4.5, qPrintable(QString::number(contrast(qRgb(255, 255, 255), disc))));
}

// No white box around a marker: the free-throw line runs 12 board pixels
// above a player's centre, along the top of the board's 25-pixel white box,
// and shows right up to the disc's white outline.
void TestComposition::courtLine_passesUnderAMarker()
{
    const scene::View view = scene::ViewOf(Court::Full).into(QRectF(0, 0, 1080, 1920));
    scene::Pose pose;
    // Positions are in twips, 15 to a board pixel, and the centre lies 180 twips further down:
    // (2280 + 180) / 15 = 164.
    pose.red[0] = {3000 - 180, 2280, 0.0};   // centre 164 board pixels down; the line at 152
    const QImage image = alone(view, pose, {0});
    const QPointF centre = scene::PlaceMarker(view, pose, 0).centre;
    const double s = view.scale;
    // All the samples lie on the line's own height, on both sides of the disc. The nearest are
    // 12.5 across and 12 up, about 17.3 board pixels from the centre.
    for (const double dx : {-12.5, 12.5, -14.0, 14.0, 20.0})
        QVERIFY2(lined(image.pixel((centre + QPointF(dx * s, -12 * s)).toPoint())), qPrintable(QString::number(dx)));
    // Antialiased: the disc's edge has colours between red and white.
    bool between = false;
    // Walks right from the centre along a row 5 board pixels below it, across the disc's edge.
    // Strong red with a middling green is a mix of red and white; a hard edge would jump from one
    // to the other. The marker faces up, so its line stays clear of this row.
    for (int x = 0; x < int(17 * s); ++x) {
        const QRgb c = image.pixel((centre + QPointF(x, 5 * s)).toPoint());
        between = between || (qRed(c) > 204 && qGreen(c) > 20 && qGreen(c) < 235);
    }
    QVERIFY(between);
}

void TestComposition::overlappingMarkers_stayApart()
{
    const scene::View view = scene::ViewOf(Court::Full).into(QRectF(0, 0, 1080, 1920));
    scene::Pose pose;
    pose.black[0] = {2000, 3000, std::nullopt};
    pose.red[0] = {2000, 3000 + 330, std::nullopt};   // 22 board pixels lower: the discs overlap
    const QImage image = alone(view, pose, {0, 5});
    // Red, the attack, drawn over the defence, is ringed in white where it
    // lies over black.
    const QPointF red = scene::PlaceMarker(view, pose, 0).centre;
    // The middle of the white outline, half its width outside the disc. Straight above the red
    // centre this point lies over the black disc, so it would be black if the defence were drawn
    // last.
    const double ring = (scene::PlayerRadius + scene::OutlineWidth / 2) * view.scale;
    QCOMPARE(image.pixel((red - QPointF(0, ring)).toPoint()), qRgb(255, 255, 255));
    // One outline width further up the ring is over and black must show again, so the white is a
    // ring and not a wider patch.
    QCOMPARE(image.pixel((red - QPointF(0, ring + scene::OutlineWidth * view.scale)).toPoint()), scene::PictureBlack.rgb());
}

void TestComposition::facingLine_reachesTheRim()
{
    const scene::View view = scene::ViewOf(Court::Full).into(QRectF(0, 0, 1080, 1920));
    // All twelve directions, 30 degrees apart, because a line may reach the rim upright and yet
    // fall short on a slant.
    for (int rot = 0; rot < 12; ++rot) {
        scene::Pose pose;
        pose.black[2] = {2500, 4000, rot * 30.0};
        const QImage image = alone(view, pose, {7});
        const QPointF centre = scene::PlaceMarker(view, pose, 7).centre;
        const double r = scene::PlayerRadius * view.scale;
        // A unit vector for the direction, with y growing downwards: step 0 gives (0, -1), up, and
        // step 3 gives (1, 0), right.
        const QPointF d(std::sin(rot * M_PI / 6), -std::cos(rot * M_PI / 6));
        // White from beside the digits right up to the rim, black beside it.
        for (const double at : {0.8, 0.9, 0.97})
            QVERIFY2(image.pixel((centre + d * at * r).toPoint()) == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("%1 at %2: %3").arg(rot).arg(at).arg(image.pixel((centre + d * at * r).toPoint()), 0, 16)));
        // The direction turned by a quarter, to step off the line sideways. At 0.9 r out and 0.3 r
        // aside the sample is about 0.95 r from the centre, still inside the disc.
        const QPointF side(-d.y(), d.x());
        QCOMPARE(image.pixel((centre + d * 0.9 * r + side * 0.3 * r).toPoint()), scene::PictureBlack.rgb());
    }
}

void TestComposition::overlays_drawThroughTheCourtsView()
{
    const FrameStore store = plays::upperHalf();
    const scene::Composition c =
        scene::Composition::ForPlay(store, 1, 3, {1280, 720}, Court::Auto, true, QStringLiteral("t"));
    int calls = 0;
    scene::Overlays overlays;
    // A failing QCOMPARE returns from the lambda only, not from the test. The call is counted
    // first, so the count stays right even then.
    overlays.underMarkers = [&](QPainter &painter, const scene::View &view) {
        ++calls;
        QCOMPARE(view.transform(), c.layout().view.transform());
        // A wash over the whole court: the markers still come on top.
        painter.fillRect(QRectF(-1e4, -1e4, 2e4, 2e4), QColor(0, 255, 0));
    };
    overlays.overMarkers = [&](QPainter &, const scene::View &view) {
        ++calls;
        QCOMPARE(view.transform(), c.layout().view.transform());
    };
    const scene::Pose pose = scene::PoseOf(store.Frames(1));
    const QImage image = c.image({pose, 1, QString()}, overlays);
    // The count proves that the callbacks ran at all; their own checks would say nothing if they
    // had been skipped.
    QCOMPARE(calls, 2);
    const scene::PlacedMarker red1 = scene::PlaceMarker(c.layout().view, pose, 0);
    const double r = scene::PlayerRadius * c.layout().view.scale;
    // Red here means that the marker was painted after the green wash.
    QCOMPARE(image.pixel((red1.centre + QPointF(-0.8 * r, 0)).toPoint()), scene::PictureRed.rgb());
    // Clipped to the court: the caption stays white around its text.
    QCOMPARE(image.pixel(1275, 715), qRgb(255, 255, 255));
    // A point 95 % of the way down the court's area. Green there shows that the wash did reach the
    // picture, so the white in the corner comes from clipping.
    QCOMPARE(image.pixel(c.layout().view.deviceRect().center().toPoint() + QPoint(0, int(0.45 * c.layout().view.deviceRect().height()))), qRgb(0, 255, 0));
}

void TestComposition::image_isOpaqueOfItsSize()
{
    const FrameStore store = plays::fresh();
    // Both sides are odd, so a size rounded to even numbers on the way would be noticed.
    const QImage image =
        scene::Composition::ForPlay(store, 1, 1, {641, 359}, Court::Auto, true, QString()).image(scene::FrameOf(store, 1));
    // The format without alpha is what makes the picture opaque.
    QCOMPARE(image.size(), QSize(641, 359));
    QCOMPARE(image.format(), QImage::Format_RGB32);
}

void TestComposition::captionLines_breakWhereJapaneseMay_data()
{
    QTest::addColumn<QString>("text");
    // The width is given as a text and measured in the font by the test, so the rows don't depend
    // on pixel widths.
    QTest::addColumn<QString>("widest");   // the line is as wide as this
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("a katakana word stays whole") << QStringLiteral("4と5がダウンスクリーン。")
                                                 << QStringLiteral("ダウンスクリーン。")
                                                 << QStringList{"4と5が", "ダウンスクリーン。"};
    // Four characters fit, but "。" may not open a line, so "る" is taken down with it.
    QTest::newRow("never before 。") << QStringLiteral("パスする。") << QStringLiteral("パスする")
                                    << QStringList{"パスす", "る。"};
    QTest::newRow("never after 「") << QStringLiteral("ここで「パス」") << QStringLiteral("ここで「")
                                   << QStringList{"ここで", "「パス」"};
    QTest::newRow("Latin words whole") << QStringLiteral("pick and roll") << QStringLiteral("pick and")
                                       << QStringList{"pick and", "roll"};
    QTest::newRow("a word wider than the line, anywhere but before ー")
        << QStringLiteral("スクリーン") << QStringLiteral("スク") << QStringList{"スク", "リー", "ン"};
}

void TestComposition::captionLines_breakWhereJapaneseMay()
{
    QFETCH(QString, text);
    QFETCH(QString, widest);
    QFETCH(QStringList, lines);
    const QFont font = caption::JapaneseFont(20);
    // Half a pixel of slack lets the widest text fit despite rounding, and is far too little to
    // admit another character at 20 pixels.
    const double width = QFontMetricsF(font).horizontalAdvance(widest) + 0.5;
    // A height of 1000 has room for every line, so that only the breaks are tested and nothing is
    // cut.
    QCOMPARE(caption::CaptionLines(text, font, QSizeF(width, 1000)), lines);
}

// The GIF's own size, its caption beside the court: no katakana word is
// split across lines (the column widens, or the type shrinks).
void TestComposition::gifCaption_holdsWholeWords()
{
    FrameStore store = plays::upperHalf();
    store.Frames(2).PutComment(QStringLiteral("4と5がダウンスクリーン。2と3はスクリーンを使ってウイングへ。"));
    const scene::Composition c = scene::Composition::ForPlay(store, 1, 3, {825, 690}, Court::Auto, true, "box");
    // draw() gives the caption as lines of text, so the breaks can be read directly instead of
    // from pixels.
    const scene::PictureDrawing drawing = c.draw(scene::FrameOf(store, 2));
    const QStringList lines = drawing.captions.last().lines;
    // With a single line the loop below would have nothing to compare and would pass without
    // testing anything.
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join('/')));
    // From small ァ to the long-vowel mark ー, which belongs to the word it stands in.
    const auto katakana = [](QChar ch) { return ch.unicode() >= 0x30A1 && ch.unicode() <= 0x30FC; };
    // Compares the end of each line with the start of the next; katakana on both sides means that
    // a word was split there.
    for (int i = 1; i < lines.size(); ++i)
        QVERIFY2(!(katakana(lines[i - 1].back()) && katakana(lines[i].front())), qPrintable(lines.join('/')));
}

// Creates the application object before the tests run, which fonts and text painting need. The
// .moc file has to follow the class, because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestComposition)
#include "test_composition.moc"
