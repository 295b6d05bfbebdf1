/*
 * Reads the files in one call and moves each result, store or failure, into a BookPlay.
 */
#include "exportdialog/BookPlays.h"

#include "commands/PlayFiles.h"

std::vector<BookPlay> ReadBookPlays(const QStringList &paths)
{
    std::vector<BookPlay> plays;
    for (PlayFile &file : ReadPlayFiles(paths))
        plays.push_back(MakeBookPlay(file.path, std::move(file.store), file.failure));
    return plays;
}
