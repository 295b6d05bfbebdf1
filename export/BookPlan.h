#pragma once

#include "export/ExportSettings.h"
#include "scene/PlayView.h"
#include "scene/Pose.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The playbook planned before any page is painted (Book.h paints it): each
// play read from its file once, one at a time, and let go, keeping only
// what the contents show of it and how many pages its storyboard takes;
// then every page numbered. A book of many large plays so holds one at a
// time.

struct BookSettings {
    QString title;
    QDate date = QDate::currentDate();
    ExportSettings storyboard;   // arrows, names, court
};

struct BookPlay {
    QString path;
    QString title;              // the play's title (PlayTitle: a ready-made play's own name)
    QString failure;            // why it could not be read; empty when it could
    int first = 1;              // its frames, 1 to its length
    int last = 1;
    int pages = 0;              // of its storyboard
    int page = 0;               // where its storyboard starts in the book
    scene::PlayView thumbnail;  // the view of its first frame's small picture
    scene::Pose firstPose;
    QString firstComment;       // as the contents print it
    [[nodiscard]] bool Readable() const { return failure.isEmpty(); }
};

struct BookPlan {
    BookSettings settings;
    std::vector<BookPlay> plays;   // in the book's order, the unreadable ones too
    std::vector<int> readable;     // indices into plays
    std::vector<int> unreadable;
    // The contents' pages: the readable plays each holds (indices into
    // `readable`); the unreadable plays go under the last rows, or onto
    // pages of their own (indices into `unreadable`) when they do not fit.
    QList<QList<int>> contentsPages;
    QList<QList<int>> unreadablePages;
    int frames = 0;                // of all storyboards
    int pages = 0;                 // of the whole book
};

// Reads each play at `paths` with the data file's reader and plans the
// book of those that read.
[[nodiscard]] BookPlan PlanBook(const QStringList &paths, const BookSettings &settings);

// The storyboard's settings of one play of the book.
[[nodiscard]] ExportSettings StoryboardOf(const BookSettings &settings, const BookPlay &play);

// The book's title when none is given: the name of the first play's folder,
// its control and direction characters as spaces (datafile/TextRule.h).
[[nodiscard]] QString DefaultBookTitle(const QStringList &paths);

// What the contents page names an unreadable play with: its file name and why.
[[nodiscard]] QString UnreadableLine(const BookPlay &play);
