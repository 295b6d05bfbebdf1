#pragma once

#include <QString>

class FrameStore;

// The texts a picture of a play prints: its title and the frames' comments.
namespace scene {

// The title of an unsaved play.
inline const QString UntitledPlay = QStringLiteral("作戦");

// The play file's name without its folder and its last extension
// ("/plays/giveandgo.txt" gives "giveandgo"), its control and direction
// characters (datafile/TextRule.h) as spaces; "作戦" for a play without a
// file (an empty name or the store's "デフォルト").
[[nodiscard]] QString PlayTitle(const QString &dataFileName);
// The play's title: a ready-made play's own name, else its file's (above).
[[nodiscard]] QString PlayTitle(const FrameStore &store);

// The file name made from a title, with `extension` (".pdf",
// "_フレーム3.png"): what no desktop's file name may hold (/ \ : * ? " < > |
// and the control and direction characters) as "_", "作戦" before a name
// that would start with a dot (a hidden file) or be empty, and the title
// cut at a character's start so that the whole is at most 255 bytes
// (NAME_MAX) in the file system's encoding. The export dialog, the book
// and presenting's saved screen name their files so.
[[nodiscard]] QString FileNameFromTitle(const QString &title, const QString &extension);

// The most of a comment that a picture prints: what the board's comment
// box holds (a file may bring far more, which no caption could show).
inline constexpr qsizetype LongestShownComment = 20000;

// The comment as a picture prints it: nothing for a default one
// (reading::IsDefaultComment); control and direction characters other
// than a line break as spaces; at most
// LongestShownComment characters of a long one.
[[nodiscard]] QString ShownComment(const QString &comment);

} // namespace scene
