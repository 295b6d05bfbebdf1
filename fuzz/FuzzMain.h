#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

// A broken promise is a crash to libFuzzer, which then keeps the input.
inline void abortIfBroken(const QString &broken)
{
    if (broken.isEmpty())
        return;
    std::fprintf(stderr, "oracle: %s\n", broken.toUtf8().constData());
    std::abort();
}
