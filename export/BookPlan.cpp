/*
 * Reads the plays one after another, keeps a small record of each and then works out the number of
 * every page. Readable plays fill the contents pages first, because the count of those pages
 * decides where the first storyboard starts. Heights come from the same bookpage functions and
 * sizes that the painting uses, so the two have to change together.
 */
#include "export/BookPlan.h"

#include "datafile/DataFile.h"
#include "datafile/TextRule.h"
#include "export/BookPage.h"
#include "export/ExportFormat.h"
#include "export/PdfPage.h"
#include "export/Storyboard.h"
#include "model/FrameStore.h"
#include "plays/Templates.h"
#include "reading/PlayLength.h"
#include "scene/PlayText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

using namespace bookpage;

// One play read, noted and let go.
BookPlay planPlay(const QString &path, const BookSettings &settings)
{
    BookPlay play;
    play.path = path;
    play.title = scene::PlayTitle(path);
    auto store = std::make_unique<FrameStore>();
    store->CreateFrames();
    store->DataFileName = path;
    play.failure = ReadDataFile(*store);
    // An unreadable play keeps the title made from its path and has no pages or picture.
    if (!play.Readable())
        return play;
    // A ready-made play of the program's folder keeps its own name.
    store->ReadyMadeName = templates::ReadyMadeName(path, *store, QCoreApplication::applicationDirPath());
    play.title = scene::PlayTitle(*store);
    play.last = reading::PlayLength(*store);
    // StoryboardOf copies first and last from the play, so its length must be set before the pages
    // are counted.
    play.pages = StoryboardPageCount(*store, StoryboardOf(settings, play));
    const double dpi = pdfpage::Resolution;
    play.thumbnail = scene::ChoosePlayView(*store, play.first, play.last, scene::Court::Auto,
                                           QSizeF(pdfpage::Mm(ThumbWidth, dpi), pdfpage::Mm(ThumbHeight, dpi)));
    play.firstPose = scene::PoseOf(store->Frames(play.first));
    play.firstComment = scene::ShownComment(store->Frames(play.first).GetComment());
    return play;
}

// The unreadable plays on pages of their own, as many on each as it holds,
// so that a long list is said in full rather than cut at the foot of one.
QList<QList<int>> unreadablePages(const Page &page, const BookPlan &plan)
{
    QList<QList<int>> pages;
    double room = 0;
    for (int i = 0; i < int(plan.unreadable.size()); ++i) {
        const double height = UnreadableEntryHeight(page, UnreadableLine(plan.plays[plan.unreadable[i]]));
        // A page is opened when the entry is taller than the room left. An entry taller than a
        // whole page still gets one, so none is dropped.
        if (pages.isEmpty() || (height > room && !pages.last().isEmpty())) {
            pages.append(QList<int>());
            room = page.inner.height() - UnreadableHeadingHeight(page);
        }
        pages.last().append(i);
        room -= height;
    }
    return pages;
}

void planContents(const Page &page, BookPlan &plan)
{
    const int rows = int(plan.readable.size());
    int next = 0;
    // With room for 6 plays on the first page and 7 on later ones, 15 plays are split into 6, 7
    // and 2.
    do {
        const int room = RowsOn(page, plan.contentsPages.isEmpty());
        QList<int> these;
        for (int i = 0; i < room && next < rows; ++i)
            these.append(next++);
        plan.contentsPages.append(these);
    } while (next < rows);
    if (plan.unreadable.empty())
        return;
    // Adds up the last contents page as it will be painted: its heading if it is also the first,
    // its rows, then the list. If that is too tall the whole list moves to its own pages; it is
    // not split between the two.
    double used = (plan.contentsPages.size() == 1 ? ContentsHeadingHeight(page) : 0)
        + plan.contentsPages.last().size() * pdfpage::Mm(RowHeight + RowGap, page.dpi) + UnreadableHeadingHeight(page);
    for (int index : plan.unreadable)
        used += UnreadableEntryHeight(page, UnreadableLine(plan.plays[index]));
    if (used > page.inner.height())
        plan.unreadablePages = unreadablePages(page, plan);
}

} // namespace

ExportSettings StoryboardOf(const BookSettings &settings, const BookPlay &play)
{
    ExportSettings s = settings.storyboard;
    s.format = &ExportFormats::Book();
    s.first = play.first;
    s.last = play.last;
    return s;
}

BookPlan PlanBook(const QStringList &paths, const BookSettings &settings)
{
    BookPlan plan;
    plan.settings = settings;
    for (const QString &path : paths) {
        plan.plays.push_back(planPlay(path, settings));
        (plan.plays.back().Readable() ? plan.readable : plan.unreadable).push_back(int(plan.plays.size()) - 1);
    }
    if (plan.readable.empty())
        return plan;
    planContents(PageOf(pdfpage::A4(false), pdfpage::Resolution), plan);
    // The cover, the contents, the legend, then the plays.
    int next = 1 + int(plan.contentsPages.size() + plan.unreadablePages.size()) + 1 + 1;
    // With one contents page and no pages for unreadable plays, `next` starts at 4. A play of 2
    // pages then gets page 4 and the following one page 6.
    for (int index : plan.readable) {
        BookPlay &play = plan.plays[index];
        play.page = next;
        next += play.pages;
        plan.frames += play.last - play.first + 1;
    }
    plan.pages = next - 1;
    return plan;
}

QString DefaultBookTitle(const QStringList &paths)
{
    // Only the first path counts, even when the plays come from several folders.
    const QString folder = paths.isEmpty() ? QString() : QFileInfo(paths.first()).absoluteDir().dirName();
    // A folder's name may hold what no title shows as itself.
    const QString title = TextRule::WithoutControls(folder).simplified();
    return title.isEmpty() ? QStringLiteral("作戦ブック") : title;
}

QString UnreadableLine(const BookPlay &play)
{
    const QString name = QFileInfo(play.path).fileName();
    QString why = play.failure;
    // The reader's first line names the file, which this line names already.
    if (const qsizetype end = why.indexOf(u'\n'); end >= 0 && why.left(end).contains(name))
        why = why.mid(end + 1);
    // The pair is replaced before the single line feed, so that it becomes one space and leaves no
    // carriage return behind.
    why.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
    return QStringLiteral("・%1：%2").arg(name, why);
}
