// Saves a play as the program does, under a file size limit of argv[2]
// bytes, into argv[1], and prints the message of the save (UTF-8) on
// standard output. The start-up that the program runs comes first.
#include "files/Signals.h"
#include "datafile/DataFile.h"
#include "model/FrameStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    QCoreApplication app(argc, argv);
    IgnoreFileSizeSignal();
    const rlim_t limit = std::strtoull(argv[2], nullptr, 10);
    const rlimit fileSize{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
        return 3;
    FrameStore store;
    store.CreateFrames();
    store.DataFileName = QString::fromLocal8Bit(argv[1]);
    const QString why = WriteDataFile(store);
    std::fputs(why.toUtf8().constData(), stdout);
    return why.isEmpty() ? 0 : 1;
}
