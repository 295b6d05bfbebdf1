#pragma once

#include "export/ExportSettings.h"
#include "model/FrameStore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The playbook: many plays in one A4 PDF for the assistant coaches and the
// players. A cover (the book's title, the date, how many plays), the
// contents (each play's title, a small picture of its first frame and the
// page it starts on; the plays that could not be read, each with why), a
// page of the notation, then each play's storyboard (Storyboard.h), its
// own title on each of its pages. Every page but the cover carries
// "n / N" over the whole book.

struct BookPlay {
    QString path;
    QString title;                              // the play's title (PlayTitle)
    std::shared_ptr<const FrameStore> store;    // none: it could not be read
    QString failure;                            // why, in Japanese
    int first = 1;                              // its frames, 1 to its length
    int last = 1;
};

// A play of the book as its file was read: `store`, or why not.
[[nodiscard]] BookPlay MakeBookPlay(const QString &path, std::shared_ptr<const FrameStore> store, const QString &failure);

// The book's title when none is given: the name of the first play's folder.
[[nodiscard]] QString DefaultBookTitle(const QStringList &paths);

struct BookSettings {
    QString title;
    QDate date = QDate::currentDate();
    ExportSettings storyboard = ExportSettings::Defaults(ExportSettings::Format::Storyboard);   // arrows, names, court
};

// Writes the book of the plays that read. Empty on success or when
// `progress` (frames done of all) cancelled; otherwise why. When no play
// reads nothing is written and the message says so. The file appears only
// when complete, as every export.
[[nodiscard]] QString WriteBook(const std::vector<BookPlay> &plays, const BookSettings &settings, const QString &path,
                                const std::function<bool(int done, int total)> &progress = {});

// What the contents page names an unreadable play with: its file name and why.
[[nodiscard]] QString UnreadableLine(const BookPlay &play);
