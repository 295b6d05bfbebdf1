#include "FormatNamed.h"
#include "ExternalTools.h"

#include "datafile/TextRule.h"
#include "export/PictureWriter.h"
#include "model/PlayNames.h"
#include "model/FrameStore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace ExternalTools;

namespace {

// Red 1..3 in the upper half in frame 2, with a comment; or, `full`, red 1
// down in the lower half too.
FrameStore playStore(bool full)
{
    FrameStore store;
    store.CreateFrames();
    // A reference, so the calls below change the frame inside the store that is returned.
    ClassFrame &f = store.Frames(2);
    f.PutRED_x(1, 2800);
    f.PutRED_y(1, 1200);
    f.PutRED_x(2, 1200);
    f.PutRED_y(2, 2600);
    f.PutRED_rot(2, 3);
    f.PutRED_x(3, 4200);
    // The only value that `full` changes: 8000 puts this piece in the lower half, 3000 keeps it in
    // the upper one with the others.
    f.PutRED_y(3, full ? 8000 : 3000);
    f.PutBall_x(3000);
    f.PutBall_y(1300);
    f.PutComment(QStringLiteral("３番がコーナーへ、１番はポストアップ"));
    return store;
}

ExportSettings svgOf(QSize size, bool captions = true)
{
    ExportSettings s = FormatNamed("Svg").Defaults();
    s.frame = 2;
    s.size = size;
    s.captions = captions;
    s.title = QStringLiteral("giveandgo");
    return s;
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The texts of the SVG's <text> elements, run together (wrapped lines are
// elements of their own).
QString textsOf(const QString &svg)
{
    // Catches only text that stands directly before the closing tag: <text x="1">ab</text> gives
    // "ab", while text inside a nested element is passed over.
    static const QRegularExpression text(QStringLiteral(">([^<]*)</text>"));
    QString all;
    // Joined without a separator, so a comment wrapped over two lines can still be found as one
    // string.
    for (const QRegularExpressionMatch &m : text.globalMatch(svg))
        all += m.captured(1).trimmed();
    return all;
}

} // namespace

// The SVG picture: the composition as vectors and text, read back by
// librsvg's rsvg-convert.
class TestSvgWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void svg_isThePicture_data();
    void svg_isThePicture();
    void svg_holdsTheTitleAndTheTexts();
    void withoutCaptions_holdsNoText();
    void controlCharacters_leaveNoInvalidXml_data();
    void controlCharacters_leaveNoInvalidXml();
    void missingFolder_isNamed_andNothingIsWritten();
};

void TestSvgWriter::initTestCase()
{
    // Test mode points QStandardPaths at separate locations, which keeps the user's own settings
    // and data out of the test.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSvgWriter::svg_isThePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("full");
    QTest::newRow("1920x1080, half court") << QSize(1920, 1080) << false;
    QTest::newRow("1080x1920, half court: the other half stays hidden under the caption") << QSize(1080, 1920) << false;
    QTest::newRow("1920x1080, full court landscape") << QSize(1920, 1080) << true;
}

void TestSvgWriter::svg_isThePicture()
{
    if (find("rsvg-convert").isEmpty())
        QSKIP("rsvg-convert is not installed (./run.sh --test-setup installs librsvg2-bin)");
    QFETCH(QSize, size);
    QFETCH(bool, full);
    const FrameStore store = playStore(full);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("作戦.svg"));
    QCOMPARE(WriteSvg(store, svgOf(size), path), QString());
    // Must run before the PNG goes into the same folder. It shows that writing leaves exactly the
    // one file, under its non-ASCII name, with no temporary beside it.
    QCOMPARE(leftovers(dir.path()), QStringList{QStringLiteral("作戦.svg")});
    const QString png = dir.filePath("back.png");
    QString diagnostics;
    // A null result means that the conversion failed; the tool's output then becomes the failure
    // message.
    QVERIFY2(!run(find("rsvg-convert"), {path, "-o", png}, &diagnostics).isNull(), qPrintable(diagnostics));
    const QImage back(png);
    QCOMPARE(back.size(), size);   // opens at its own size
    const QImage drawn = PictureOf(store, svgOf(size));
    // Text is laid out by another library; the rest is the same picture.
    const double difference = meanDifference(back, drawn);
    QVERIFY2(difference < 2.5, qPrintable(QString::number(difference)));
    // Under the caption of a portrait picture nothing of the court shows.
    if (size.height() > size.width()) {
        // Counts pixels in the bottom quarter, rows 1440 to 1919 for a height of 1920, that are
        // neither opaque white nor fully transparent. Transparent ones are let through because
        // their colour is not seen.
        int ink = 0;
        for (int y = size.height() * 3 / 4; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ink += back.pixel(x, y) != qRgb(255, 255, 255) && qAlpha(back.pixel(x, y)) > 0;
        QCOMPARE(ink, 0);
    }
}

void TestSvgWriter::svg_holdsTheTitleAndTheTexts()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.svg");
    QCOMPARE(WriteSvg(playStore(false), svgOf({1280, 720}), path), QString());
    const QString svg = readAll(path);
    QVERIFY(svg.startsWith(QLatin1String("<?xml")));
    // Only the start of the file goes into the message; the title is expected near the top.
    QVERIFY2(svg.contains(QStringLiteral("<title>giveandgo</title>")), qPrintable(svg.left(600)));
    QVERIFY2(textsOf(svg).contains(QStringLiteral("３番がコーナーへ、１番はポストアップ")), qPrintable(textsOf(svg)));
    QVERIFY(textsOf(svg).contains(QStringLiteral("フレーム 2")));
    QVERIFY(svg.contains(QStringLiteral("viewBox=\"0 0 1280 720\"")));
    // A frame with the store's own comment prints none.
    ExportSettings first = svgOf({1280, 720});
    // Written to the same path, so this also replaces the file from the first half of the test,
    // and the text is read from the new one.
    first.frame = 1;
    QCOMPARE(WriteSvg(playStore(false), first, path), QString());
    QVERIFY(!readAll(path).contains(QStringLiteral("COMMENTS")));
}

void TestSvgWriter::withoutCaptions_holdsNoText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.svg");
    QCOMPARE(WriteSvg(playStore(false), svgOf({1280, 720}, false), path), QString());
    const QString svg = readAll(path);
    // textsOf sees only elements with plain content, so the search for the bare opening tag below
    // covers the rest.
    QCOMPARE(textsOf(svg), QString());
    QVERIFY(!svg.contains(QStringLiteral("<text")));
}

void TestSvgWriter::controlCharacters_leaveNoInvalidXml_data()
{
    QTest::addColumn<char32_t>("code");
    for (const char32_t code : {0x01u, 0x08u, 0x09u, 0x0au, 0x0bu, 0x0cu, 0x0du, 0x1bu, 0x1fu, 0x7fu, 0x85u, 0x9bu,
                                0x200eu, 0x202eu, 0x2066u})
        QTest::addRow("U+%04X", unsigned(code)) << code;
}

// A hand-made file's name, comment or title may hold any of them; XML 1.0
// holds none of C0 but tab and the line breaks.
void TestSvgWriter::controlCharacters_leaveNoInvalidXml()
{
    QFETCH(char32_t, code);
    const QString c = QString::fromUcs4(&code, 1);
    FrameStore store = playStore(false);
    PlayNames names = PlayNames::Of(store.Frames(1));
    names.ball = QStringLiteral("B") + c + QStringLiteral("all");
    names.red[0] = c + QStringLiteral("[2J");
    names.Put(store.Frames(1));
    store.Frames(2).PutComment(QStringLiteral("３番が") + c + QStringLiteral("コーナーへ"));
    ExportSettings settings = svgOf({1280, 720});
    settings.title = QStringLiteral("give") + c + QStringLiteral("andgo");
    QTemporaryDir dir;
    const QString path = dir.filePath("a.svg");
    QCOMPARE(WriteSvg(store, settings, path), QString());
    const QString svg = readAll(path);
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    for (const QChar ch : svg)
        QVERIFY2(ch == u'\n' || !TextRule::IsControl(ch.unicode()), qPrintable(QString::number(ch.unicode(), 16)));
    const QString texts = textsOf(svg);
    QVERIFY2(texts.contains(QStringLiteral("B all")), qPrintable(texts));
    QVERIFY2(texts.contains(QStringLiteral("[2J")), qPrintable(texts));
    QVERIFY2(texts.contains(QStringLiteral("give andgo")), qPrintable(texts));
    QVERIFY(svg.contains(QStringLiteral("<title>give andgo</title>")));
}

void TestSvgWriter::missingFolder_isNamed_andNothingIsWritten()
{
    QTemporaryDir dir;
    // Only the parent exists; this folder is never created.
    const QString folder = dir.filePath(QStringLiteral("ない"));
    const QString message = WriteSvg(playStore(false), svgOf({640, 360}), folder + "/a.svg");
    QVERIFY2(message.contains(QStringLiteral("ない")), qPrintable(message));
    // Also fails if the writer had created the missing folder itself.
    QVERIFY(QDir(dir.path()).isEmpty());
}

// QTEST_MAIN creates the application object that Qt needs before it can work with fonts.
QTEST_MAIN(TestSvgWriter)
#include "test_svgwriter.moc"
