#include "Sweep.h"

#include "board/FormMAIN.h"
#include "model/FrameStore.h"
#include "Stats.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

template <class T>
T *control(FormMAIN &form, const char *name)
{
    auto *widget = form.findChild<T *>(QLatin1String(name));
    if (!widget) {
        std::fprintf(stderr, "korvante-bench: the board has no %s\n", name);
        std::exit(2);
    }
    return widget;
}

} // namespace

// repaint() paints every dirty region of the window into its backing store
// and flushes it before returning. It leaves out opaque children that are
// not dirty themselves (the board's client area is opaque), so a whole
// repaint marks every widget first.
void RepaintNow(FormMAIN &form, Repaint how)
{
    if (how == Repaint::Pending) {
        QCoreApplication::sendPostedEvents(&form, QEvent::UpdateRequest);
        return;
    }
    form.update();
    for (QWidget *widget : form.findChildren<QWidget *>())
        widget->update();
    form.repaint();
}

bool WaitUntilExposed(QWidget &window)
{
    const double deadline = NowMs() + 2000;
    while (NowMs() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (window.windowHandle() && window.windowHandle()->isExposed())
            return true;
    }
    return false;
}

SweepTimes SweepByThumb(FormMAIN &form, Repaint how, bool floor)
{
    auto *bar = control<QScrollBar>(form, "HScrollFrame");
    const auto *frameNumber = control<QLineEdit>(form, "TextFrameNum");
    bar->setValue(FrameStore::LastFrame);
    QCoreApplication::processEvents();
    RepaintNow(form, Repaint::WholeWindow);

    SweepTimes times;
    bar->setSliderDown(true);
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n) {
        double start = NowMs();
        bar->setSliderPosition(n);
        RepaintNow(form, how);
        times.frames.push_back(NowMs() - start);
        // A sweep that refreshes nothing would measure only the repaint.
        if (frameNumber->text() != QString::number(n)) {
            std::fprintf(stderr, "korvante-bench: frame %d was not shown\n", n);
            std::exit(2);
        }
        if (floor) {
            start = NowMs();
            RepaintNow(form, Repaint::WholeWindow);
            times.unchanged.push_back(NowMs() - start);
        }
    }
    bar->setSliderDown(false);
    QCoreApplication::processEvents();
    return times;
}
