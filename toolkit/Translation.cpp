#include "toolkit/Translation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace {

// Qt passes its texts to Xlib as UTF-8 (the title in WM_NAME, beside the
// _NET_WM_NAME it writes itself), and Xlib reads them in the character set
// of LC_CTYPE. With no locale, C, or a locale that is not installed, that is
// ASCII, and the title became UTF-8 bytes taken for Latin-1. Characters
// alone are switched to UTF-8, the language's own when installed;
// QApplication has just applied the environment's locale.
void UseUtf8Characters()
{
    const char *codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)
        return;
    std::string language = std::setlocale(LC_CTYPE, nullptr);
    language = language.substr(0, language.find_first_of(".@"));
    if (language != "C" && language != "POSIX" && std::setlocale(LC_CTYPE, (language + ".UTF-8").c_str()))
        return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

void LoadJapaneseTranslation(QApplication &app)
{
    UseUtf8Characters();
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}
