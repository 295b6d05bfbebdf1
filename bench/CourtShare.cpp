/*
 * Measures how much of an exported picture the court's lines cover and prints it against a target.
 * RunCourtShare builds a sample play with playOf for each case, lays it out with a caption,
 * without one and with a long comment, and sets oldShare beside the results. Only the layout is
 * computed; no picture is drawn. A missed target changes the printed word and nothing else.
 */
#include "CourtShare.h"

#include "Stats.h"
#include "model/FrameStore.h"
#include "scene/Composition.h"

#include <QSize>

namespace {

// Red 1..5 and black 1..3 in the upper half, black 4 and 5 on the bench;
// or, `full`, the same ten running from the lower half into the upper.
FrameStore playOf(bool full)
{
    FrameStore store;
    store.CreateFrames();
    for (int n = 1; n <= 4; ++n) {
        ClassFrame &f = store.Frames(n);
        for (int i = 1; i <= 5; ++i) {
            f.PutRED_x(i, 800 + 900 * (i - 1) + 40 * n);
            // In the full play red 1 runs from y 8650 in frame 1 to 2650 in frame 4. In the half
            // play red stays between 1300 and 3300.
            f.PutRED_y(i, full ? 8800 - 2000 * (n - 1) - 150 * i : 1200 + 500 * i - 100 * n);
            if (full || i <= 3) {
                f.PutBLK_x(i, 1000 + 900 * (i - 1));
                f.PutBLK_y(i, full ? 7800 - 2000 * (n - 1) - 150 * i : 1000 + 400 * i + 50 * n);
            }
        }
        f.PutBall_x(f.GetRED_x(1) + 200);
        f.PutBall_y(f.GetRED_y(1));
        f.PutComment(QStringLiteral("４番がスクリーン、５番はゴール下へ"));
    }
    return store;
}

// The old layout: the board's upright region beside a caption of 30 %.
double oldShare(QSize size)
{
    // At 1920x1080 the height limits the scale to 1.565 and the caption has room, which gives 25.4
    // %. At 1080x1920 the board would fill the width, so its height is held to 75 %, which gives
    // 45.2 %.
    const double w = size.width();
    const double h = size.height();
    double scale = std::min(w / 424, h / 690);
    if (w - 424 * scale < 0.3 * w)
        scale = std::min(w / 424, 0.75 * h / 690);
    return 336 * 640 * scale * scale / (w * h);
}

} // namespace

void RunCourtShare()
{
    struct Case {
        bool full;
        QSize size;
        double target;
    };
    // The targets: at 1920 x 1080 those of the pictures' layout; upright,
    // a half court as wide as the picture covers 45 % of it.
    const Case cases[] = {{false, {1920, 1080}, 0.50}, {true, {1920, 1080}, 0.40},
                          {false, {1080, 1920}, 0.45}, {true, {1080, 1920}, 0.40}};
    for (const Case &c : cases) {
        const FrameStore store = playOf(c.full);
        const QString title = QStringLiteral("giveandgo");
        const scene::Composition with =
            scene::Composition::ForPlay(store, 1, 4, c.size, scene::Court::Auto, true, title);
        const scene::Composition without =
            scene::Composition::ForPlay(store, 1, 4, c.size, scene::Court::Auto, false, title);
        FrameStore longer = playOf(c.full);
        // One frame with a long comment is enough, since the composition is made for frames 1 to 4
        // together.
        longer.Frames(2).PutComment(QString(200, QChar(u'速')));
        const scene::Composition long200 =
            scene::Composition::ForPlay(longer, 1, 4, c.size, scene::Court::Auto, true, title);
        // Only this share, with the caption and the ordinary comment, is held against the target;
        // the others are printed for comparison.
        const double share = with.layout().courtShare(c.size);
        PrintLine(QStringLiteral("picture court share, %1 play %2x%3 (%4, caption %5): court lines cover %6 % "
                                 "(with a 200-character comment %7 %) | floor the court alone %8 % | before: the whole "
                                 "court upright beside its caption %9 % | target >= %10 %, %11")
                      .arg(c.full ? QStringLiteral("full-court") : QStringLiteral("half-court"))
                      .arg(c.size.width())
                      .arg(c.size.height())
                      .arg(scene::CourtName(with.playView().view.court),
                           with.layout().below ? QStringLiteral("below") : QStringLiteral("beside"))
                      .arg(100 * share, 0, 'f', 1)
                      .arg(100 * long200.layout().courtShare(c.size), 0, 'f', 1)
                      .arg(100 * without.layout().courtShare(c.size), 0, 'f', 1)
                      .arg(100 * oldShare(c.size), 0, 'f', 1)
                      .arg(100 * c.target, 0, 'f', 0)
                      .arg(share >= c.target ? QStringLiteral("met") : QStringLiteral("MISSED")));
    }
}
