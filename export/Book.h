#pragma once

#include "export/BookPlan.h"

#include <QString>

#include <functional>

// The playbook: many plays in one A4 PDF for the assistant coaches and the
// players. A cover (the book's title, the date, how many plays), the
// contents (each play's title, a small picture of its first frame and the
// page it starts on; the plays that could not be read, each with why), a
// page of the notation, then each play's storyboard (Storyboard.h), its
// own title on each of its pages. Every page but the cover carries
// "n / N" over the whole book.
//
// Paints the book that PlanBook (BookPlan.h) planned, reading each play
// again just before its storyboard and letting it go after, so that one
// play at a time is in memory. Empty on success or when `progress` (frames
// done of all) cancelled; otherwise why. When no play reads nothing is
// written and the message says so; a play that no longer reads as planned
// (changed meanwhile) fails the book. The file appears only when complete,
// as every export.
[[nodiscard]] QString WriteBook(const BookPlan &plan, const QString &path,
                                const std::function<bool(int done, int total)> &progress = {});
