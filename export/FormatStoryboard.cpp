/*
 * Describes the PDF storyboard export and adapts its writer to the common signature.
 */
#include "export/ExportFormat.h"
#include "export/Storyboard.h"

namespace {

// WriteStoryboard takes the title as an argument of its own; it comes from the settings, where
// Export put it.
QString write(const FrameStore &store, const ExportSettings &settings, const QString &path,
              const ExportProgress &progress)
{
    return WriteStoryboard(store, settings, path, settings.title, progress);
}

} // namespace

// A4 pages, four frames to a page; several plays make a playbook.
const ExportFormat &FormatStoryboard()
{
    using enum ExportOption;
    // `book` makes ExportFormats::Book find this entry; with no format so marked, Book ends the
    // program.
    static const ExportFormat format{
        .key = QStringLiteral("Storyboard"),
        .name = QStringLiteral("作戦シート"),
        .extension = QStringLiteral(".pdf"),
        .filter = QStringLiteral("PDF 作戦シート (*.pdf)"),
        .menuText = QStringLiteral("作戦シート (PDF)(&S)..."),
        .dialogTitle = QStringLiteral("作戦シートの書き出し"),
        .options = {Frames, Court, Title, Arrows, Names, FilledDefence},
        .book = true,
        .write = write,
    };
    return format;
}
