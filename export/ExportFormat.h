#pragma once

#include "export/ExportSettings.h"

#include <QList>
#include <QSize>
#include <QString>

class FrameStore;

// What an export may be asked beyond the play and the file. Each is one
// field of the export dialog, one option of the command line and, where it
// has one, one remembered choice; a format lists those it takes.
enum class ExportOption {
    Frames,            // a range of frames: First and Last, --frames A-B
    Frame,             // the one frame of a picture: --frame N
    SecondsPerFrame,   // --seconds-per-frame S
    Fps,               // one of the format's rates: --fps N
    Size,              // one of the format's sizes: --size WxH
    Court,             // the view of the court: --court VIEW
    Title,             // --title TEXT
    Captions,          // the title, the frame's number and comment: --no-captions
    Arrows,            // the moves' notation: --no-arrows
    Names,             // the players' own names: --no-names
    Recording,         // a recorded presentation drawn again as a narrated video: --recording REC
    FilledDefence,     // the defence filled like the attack: --filled-defence
};

// One export format: everything the menu, the export dialog, the command
// line and the remembered choices know of it. Each format is one file,
// Format<key>.cpp, defining `const ExportFormat &Format<key>()`, and named
// in export/CMakeLists.txt. Adding an option to a format is one more entry
// in its `options`.
struct ExportFormat {
    // Writes `settings` (settings.format is this format) to `path`: empty on
    // success or when `progress` cancelled, else why in Japanese; the file
    // appears only when it is complete.
    using Writer = QString (*)(const FrameStore &store, const ExportSettings &settings, const QString &path,
                               const ExportProgress &progress);

    QString key = {};                 // "Gif": the menu item "ExportGif", the remembered choices "Export/Gif"
    QString name = {};                // in messages: "GIF"
    QString extension = {};           // ".gif", in lower case
    QString filter = {};              // the save dialog's: "GIF アニメーション (*.gif)"
    QString menuText = {};            // the export menu's item
    QString dialogTitle = {};         // the export dialog's
    QList<ExportOption> options = {}; // what it takes
    QList<QSize> sizes = {};          // the dialog's, the first the default (with Size)
    QList<int> fps = {};              // the dialog's, the first the default (with Fps)
    int minFps = 0;                   // the command line takes any rate from minFps to maxFps;
    int maxFps = 0;                   // both 0: only those of `fps`
    bool evenSize = false;            // both sides even (H.264 in 4:2:0 halves them)
    bool atOnce = false;              // the writer hands the file over whole, never as a stream
    bool book = false;                // several plays make a playbook in this format
    Writer write = nullptr;

    [[nodiscard]] bool Takes(ExportOption option) const { return options.contains(option); }
    // The settings it starts from: its first size and its first rate.
    [[nodiscard]] ExportSettings Defaults() const;
};

namespace ExportFormats {

// The sizes for a screen and a phone: wide, smaller, square, 1080 x 1920
// held upright and 1080 x 1350 in a feed.
[[nodiscard]] const QList<QSize> &ScreenSizes();

// Every format, in the export menu's order.
[[nodiscard]] const QList<const ExportFormat *> &All();
// The format a file name's extension asks for, in any case; none for another.
[[nodiscard]] const ExportFormat *OfFile(const QString &fileName);
// The format of `key` ("Video"); none for another.
[[nodiscard]] const ExportFormat *Named(const QString &key);
// The format a playbook is written in.
[[nodiscard]] const ExportFormat &Book();
// Adds a format after those built in (a test's own), before the menu is made
// and any export runs. Its key and extension must be new; it must outlive
// every use.
void Register(const ExportFormat &format);

} // namespace ExportFormats
