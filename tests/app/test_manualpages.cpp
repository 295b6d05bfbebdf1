#include "app/CommandLine.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The manual pages, in English and in Japanese, describe exactly the
// options that --help lists: a new option is not done until both say it.
class TestManualPages : public QObject {
    Q_OBJECT
private slots:
    void page_describesEveryOptionOfTheHelp_data();
    void page_describesEveryOptionOfTheHelp();
};

namespace {

QStringList sorted(QStringList list)
{
    list.removeDuplicates();
    list.sort();
    return list;
}

QStringList helpOptions()
{
    QStringList options;
    static const QRegularExpression line(QStringLiteral("^  (?:-\\w, )?(--[a-z-]+)"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : line.globalMatch(CommandLineHelp()))
        options << m.captured(1);
    return sorted(options);
}

// The long options named in the tags (the line after each .TP) of the
// page's second section with tags, its options.
QStringList pageOptions(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QStringList lines = QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-")).split(u'\n');
    QStringList options;
    bool inOptions = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral(".SH ")))
            inOptions = lines[i] == QStringLiteral(".SH OPTIONS") || lines[i] == QStringLiteral(".SH オプション");
        if (!inOptions || lines[i] != QStringLiteral(".TP") || i + 1 >= lines.size())
            continue;
        static const QRegularExpression option(QStringLiteral("--[a-z-]+"));
        for (const QRegularExpressionMatch &m : option.globalMatch(lines[i + 1]))
            options << m.captured(0);
    }
    return sorted(options);
}

} // namespace

void TestManualPages::page_describesEveryOptionOfTheHelp_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("English") << QStringLiteral(KORVANTE_RESOURCES "/korvante.1");
    QTest::newRow("Japanese") << QStringLiteral(KORVANTE_RESOURCES "/korvante.ja.1");
}

void TestManualPages::page_describesEveryOptionOfTheHelp()
{
    QFETCH(QString, page);
    const QStringList help = helpOptions();
    QVERIFY(help.contains(QStringLiteral("--no-arrows")));
    QCOMPARE(pageOptions(page), help);
}

QTEST_GUILESS_MAIN(TestManualPages)
#include "test_manualpages.moc"
