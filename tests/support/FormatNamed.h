#pragma once

#include "export/ExportFormat.h"

#include <QtGlobal>

// A format built in, by its key ("Video", "Gif", "Picture", "Storyboard",
// "Svg"), for the tests' tables.
inline const ExportFormat &FormatNamed(const QString &key)
{
    const ExportFormat *format = ExportFormats::Named(key);
    if (!format)
        qFatal("no export format %s", qPrintable(key));
    return *format;
}
