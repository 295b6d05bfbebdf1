#include "export/Animation.h"

#include "export/GifWriter.h"
#include "export/Timeline.h"
#include "export/VideoWriter.h"
#include "model/FrameStore.h"
#include "reading/PlayReading.h"
#include "scene/Composition.h"
#include "scene/PlayText.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Draws the pictures of a play ahead of the writer, in order, on threads of
// its own that live as long as the export: a thread keeps its fonts' glyph
// caches from one picture to the next (a thread started for each picture
// would rasterise the caption's glyphs again every time). At most `ahead`
// pictures are drawn before the one the writer takes, into the same few
// images again and again, so the memory stays a few pictures, however long
// the play, and the allocator never has to find room for one anew.
class PictureQueue {
public:
    PictureQueue(const FrameStore &store, const ExportSettings &s, const scene::Composition &composition,
                 std::vector<Timeline::Moment> moments, int workers, int ahead)
        : store_(store), composition_(composition), reading_(store, s.first, s.last), arrows_(s.arrows),
          moments_(std::move(moments)),
          slots_(static_cast<size_t>(ahead)),
          ready_(static_cast<size_t>(ahead), false)
    {
        for (int k = 0; k < workers; ++k)
            threads_.emplace_back([this] { work(); });
    }

    ~PictureQueue()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread &t : threads_)
            t.join();
    }

    PictureQueue(const PictureQueue &) = delete;
    PictureQueue &operator=(const PictureQueue &) = delete;

    // Picture n of the moments, n = 0, 1, 2, ... in turn; waits until drawn.
    // Null when drawing it failed.
    QImage take(size_t n)
    {
        std::unique_lock lock(mutex_);
        const size_t slot = n % slots_.size();
        changed_.wait(lock, [&] { return ready_[slot]; });
        QImage picture = std::move(slots_[slot]);
        slots_[slot] = QImage();
        ready_[slot] = false;
        taken_ = n + 1;
        lock.unlock();
        changed_.notify_all();
        return picture;
    }

    // A taken picture that the writer is done with, to be drawn over.
    void giveBack(QImage &&picture)
    {
        const std::lock_guard lock(mutex_);
        if (!picture.isNull())
            spare_.push_back(std::move(picture));
    }

private:
    void work()
    {
        for (;;) {
            size_t n;
            QImage picture;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    return stop_ || (next_ < moments_.size() && next_ < taken_ + slots_.size());
                });
                if (stop_)
                    return;
                n = next_++;
                if (!spare_.empty()) {
                    picture = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            // An exception must not leave its thread (that ends the program):
            // the picture comes out null and the writer says why.
            try {
                compose(moments_[n], picture);
            } catch (...) {
                picture = QImage();
            }
            {
                const std::lock_guard lock(mutex_);
                slots_[n % slots_.size()] = std::move(picture);
                ready_[n % slots_.size()] = true;
            }
            changed_.notify_all();
        }
    }

    // What the composition draws, into `picture` (made when it is null).
    void compose(const Timeline::Moment &m, QImage &picture) const
    {
        if (picture.isNull())
            picture = QImage(composition_.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        // The way still ahead of each marker, faintly, with its symbol.
        composition_.paint(painter, scene::FrameAt(reading_, store_, m.frame, m.t, arrows_));
    }

    const FrameStore &store_;
    const scene::Composition &composition_;
    const reading::PlayReading reading_;   // the same paths as playback
    const bool arrows_;
    const std::vector<Timeline::Moment> moments_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<QImage> slots_;   // picture n in slot n % ahead
    std::vector<bool> ready_;
    std::vector<QImage> spare_;   // taken and given back, to be drawn over
    size_t next_ = 0;             // the next picture to draw
    size_t taken_ = 0;            // the pictures the writer has taken
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// The two writers take the same calls.
template <class Writer>
QString writeAll(const FrameStore &store, const ExportSettings &s, const QString &path, const ExportProgress &progress)
{
    const Timeline timeline = AnimationTimeline(store, s);
    // A hold's pictures are one moment, drawn once.
    std::vector<Timeline::Moment> moments;
    for (int i = 0; i < timeline.count(); ++i)
        if (const Timeline::Moment m = timeline.at(i); moments.empty() || m != moments.back())
            moments.push_back(m);

    Writer writer;
    QString error;
    if (!writer.open(path, s.size.width(), s.size.height(), s.fps, &error))
        return error;
    // Two threads draw while this one encodes: x264 takes longer for a
    // 1080p picture than two threads take to draw two. Each picture ahead
    // is 8 MB at 1080p.
    const scene::Composition composition =
        scene::Composition::ForPlay(store, s.first, s.last, s.size, s.court, s.captions, s.title, s.names,
                                    s.defence());
    PictureQueue queue(store, s, composition, moments, 2, 2);
    size_t drawn = 0;
    Timeline::Moment shown = moments.front();
    QImage picture = queue.take(drawn++);
    for (int i = 0; i < timeline.count(); ++i) {
        QImage last;
        if (const Timeline::Moment m = timeline.at(i); m != shown) {
            shown = m;
            last = std::exchange(picture, queue.take(drawn++));
        }
        if (picture.isNull())
            return QStringLiteral("フレーム %1 の絵を描けませんでした（メモリーが足りないかもしれません）").arg(shown.frame);
        if (!writer.write(picture, &error))
            return error;
        // Given back to be drawn over only now: the writer keeps the
        // picture it wrote last until it gets the next one.
        queue.giveBack(std::move(last));
        if (progress && !progress(i + 1, timeline.count())) {
            writer.cancel();
            return {};
        }
    }
    if (!writer.finish(&error))
        return error;
    return {};
}

} // namespace

double ReadingSeconds(const QString &comment)
{
    const QString shown = scene::ShownComment(comment);
    const auto letters = std::count_if(shown.begin(), shown.end(), [](QChar c) {
        return !c.isSpace() && !c.isLowSurrogate();
    });
    return letters > 0 ? double(letters) / ReadingSpeed + ReadingMoment : 0;
}

Timeline AnimationTimeline(const FrameStore &store, const ExportSettings &s)
{
    if (!(s.secondsPerFrame >= Timeline::MinSecondsPerFrame && s.secondsPerFrame <= Timeline::MaxSecondsPerFrame))
        throw std::invalid_argument("AnimationTimeline: seconds per frame out of range");
    const int first = std::clamp(s.first, Timeline::MinFrame, Timeline::MaxFrame);
    const int last = std::clamp(s.last, first, Timeline::MaxFrame);
    const reading::PlayReading reading(store, first, last);
    std::vector<double> holds;
    std::vector<double> glides;
    for (int frame = first; frame <= last; ++frame) {
        const double glide = frame < last ? s.secondsPerFrame * reading.GlideStretch(frame) : 0;
        double hold = std::max(0.0, ReadingSeconds(store.Frames(frame).GetComment()) - glide);
        if (frame == first || frame == last)
            hold = std::max(hold, 1.0);
        if (first == last)
            hold = std::max(hold, 2.0);
        holds.push_back(hold);
        if (frame < last)
            glides.push_back(glide);
    }
    return Timeline(first, last, s.fps, holds, glides);
}

QString WriteVideo(const FrameStore &store, const ExportSettings &settings, const QString &path,
                   const ExportProgress &progress)
{
    return writeAll<VideoWriter>(store, settings, path, progress);
}

QString WriteGif(const FrameStore &store, const ExportSettings &settings, const QString &path,
                 const ExportProgress &progress)
{
    return writeAll<GifWriter>(store, settings, path, progress);
}
