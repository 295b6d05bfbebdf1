#pragma once

#include "export/Book.h"

#include <QStringList>

#include <vector>

// The plays of a playbook read from their files, in order, each into a store
// of its own; one that does not read stays in the list with why (Book.h
// names it on the contents page). A ready-made play of the program's folder
// keeps its name (templates::ReadyMadeName).
[[nodiscard]] std::vector<BookPlay> ReadBookPlays(const QStringList &paths);
