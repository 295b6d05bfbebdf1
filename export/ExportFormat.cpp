/*
 * Keeps the one list of export formats and finds entries in it by key, file extension or playbook
 * flag. The list starts with the built-in formats and grows through Register. Lookups walk it in
 * order, so the first match wins.
 */
#include "export/ExportFormat.h"

#include <QFileInfo>

// The formats built in, in the order export/CMakeLists.txt names them
// (generated: ExportFormatList.cpp).
QList<const ExportFormat *> BuiltInExportFormats();

ExportSettings ExportFormat::Defaults() const
{
    ExportSettings settings;
    settings.format = this;
    // A format that lists no sizes or rates keeps the 1920 x 1080 and 30 fps of ExportSettings.
    if (!sizes.isEmpty())
        settings.size = sizes.first();
    if (!fps.isEmpty())
        settings.fps = fps.first();
    return settings;
}

namespace ExportFormats {

namespace {

QList<const ExportFormat *> &formats()
{
    // Filled on the first call, so a Register during static initialisation still finds the
    // built-in formats ahead of it.
    static QList<const ExportFormat *> all = BuiltInExportFormats();
    return all;
}

} // namespace

const QList<QSize> &ScreenSizes()
{
    static const QList<QSize> sizes{{1920, 1080}, {1280, 720}, {1080, 1080}, {1080, 1920}, {1080, 1350}};
    return sizes;
}

const QList<const ExportFormat *> &All()
{
    return formats();
}

const ExportFormat *OfFile(const QString &fileName)
{
    const QString suffix = u'.' + QFileInfo(fileName).suffix().toLower();
    for (const ExportFormat *format : All())
        if (format->extension == suffix)
            return format;
    return nullptr;
}

const ExportFormat *Named(const QString &key)
{
    for (const ExportFormat *format : All())
        if (format->key == key)
            return format;
    return nullptr;
}

const ExportFormat &Book()
{
    for (const ExportFormat *format : All())
        if (format->book)
            return *format;
    qFatal("no export format makes a playbook");
}

void Register(const ExportFormat &format)
{
    // The extension passes as a file name: the suffix of ".gif" is "gif", which OfFile turns back
    // into ".gif".
    if (Named(format.key) || OfFile(format.extension))
        qFatal("the export format %s is there already", qPrintable(format.key));
    formats().append(&format);
}

} // namespace ExportFormats
