// Writes the seed corpus: fuzz_make_seeds <folder>, which then holds
// datafile/ and tips/. Every seed is made here, from the program's own writer
// or by editing its output, so the corpus can be rebuilt at any time.
#include "datafile/Cp932.h"
#include "datafile/DataFile.h"
#include "model/FrameStore.h"
#include "PlayFixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdio>

namespace {

const QByteArray CrLf = QByteArrayLiteral("\r\n");

QString folder;
int failures = 0;

// A failed or short write is reported and counted, and the run goes on; main turns the count into
// its exit code. The subfolder must already exist, as QFile does not create it.
void put(const QString &name, const QByteArray &bytes)
{
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        ++failures;
    }
}

// A refusal is counted like a failed write, and the caller gets whatever EncodeDataFile left in
// `bytes`.
QByteArray encoded(const FrameStore &store)
{
    QByteArray bytes;
    if (const QString why = EncodeDataFile(store, bytes); !why.isEmpty()) {
        std::fprintf(stderr, "cannot encode: %s\n", qPrintable(why));
        ++failures;
    }
    return bytes;
}

// Text that code page 932 cannot hold becomes empty bytes without counting as a failure, so pass
// only texts it can hold.
QByteArray cp932(const QString &text)
{
    return EncodeCp932(text).value_or(QByteArray());
}

FrameStore startUpStore()
{
    FrameStore store;
    store.CreateFrames();
    return store;
}

// Texts with no line break, comma or quote, so lines and fields can be moved.
FrameStore plainStore()
{
    FrameStore store = startUpStore();
    store.DataFileName = QStringLiteral("C:\\作戦\\速攻.dat");
    fillPlainPlay(store);
    return store;
}

// Every kind of text a field carries, and the extreme values.
FrameStore variedStore()
{
    FrameStore store = plainStore();
    fillVariedPlay(store);
    store.Frames(13).PutComment(QStringLiteral("①Ⅱ㈱髙﨑 ￥＼～"));
    store.Frames(14).PutComment(QStringLiteral("\"ﾊﾟｽ\",\"ﾗﾝ\""));
    return store;
}

// Only for files whose texts hold no line break or comma.
QList<QByteArray> lines(QByteArray bytes)
{
    // Drops the final CR LF so that split gives no empty last row. Every row but the last keeps
    // its CR: A CR LF B CR LF gives A CR and B.
    bytes.chop(2);
    return bytes.split('\n');
}

// Undoes lines(): a row's leftover CR is removed before `end` is added, and the last row gets back
// the end that was chopped.
QByteArray joined(const QList<QByteArray> &lines, const QByteArray &end = "\r\n")
{
    QByteArray bytes;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        bytes += line + end;
    }
    return bytes;
}

// `line` and `field` count from 1. The split is at every comma, even inside quotes, so this suits
// plainStore's output only. The CR comes off first so that it is not part of the last field.
QByteArray withField(const QByteArray &bytes, int line, int field, const QByteArray &text)
{
    QList<QByteArray> all = lines(bytes);
    QByteArray &row = all[line - 1];
    if (row.endsWith('\r'))
        row.chop(1);
    QList<QByteArray> fields = row.split(',');
    fields[field - 1] = text;
    row = fields.join(',');
    return joined(all);
}

void writeDataFiles()
{
    const QByteArray startUp = encoded(startUpStore());
    put(QStringLiteral("datafile/startup.dat"), startUp);
    FrameStore renewed = startUpStore();
    renewed.RenewFrames();
    put(QStringLiteral("datafile/new-play.dat"), encoded(renewed));

    const QByteArray plain = encoded(plainStore());
    put(QStringLiteral("datafile/plain-japanese.dat"), plain);
    put(QStringLiteral("datafile/texts-and-extremes.dat"), encoded(variedStore()));

    put(QStringLiteral("datafile/lf-only.dat"), joined(lines(plain), "\n"));
    put(QStringLiteral("datafile/cr-only.dat"), joined(lines(plain), "\r"));
    QList<QByteArray> mixed = lines(plain);
    // Rows 0, 1 and 2 end in CR LF, LF and CR, then the pattern repeats. The old CR goes first, or
    // row 0 would end in two CRs and an LF.
    for (qsizetype i = 0; i < mixed.size(); ++i) {
        if (mixed[i].endsWith('\r'))
            mixed[i].chop(1);
        mixed[i] += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    }
    put(QStringLiteral("datafile/mixed-line-ends.dat"), mixed.join(QByteArray()));

    QList<QByteArray> names = lines(plain);
    names[2] = names[2].trimmed().replace(',', "\r\n");
    put(QStringLiteral("datafile/names-on-lines.dat"), joined(names));
    QList<QByteArray> records = lines(plain);
    // Rows 5 and 6 become one. The sixth is removed only after it has been appended, otherwise row
    // 7 would be taken instead.
    records[4] = records[4].trimmed() + ',' + records[5];
    records.removeAt(5);
    put(QStringLiteral("datafile/records-joined.dat"), joined(records));
    QList<QByteArray> blanks = lines(plain);
    blanks[4] = "  " + blanks[4].trimmed().replace(',', " ,\t") + " \t";
    put(QStringLiteral("datafile/blanks-around-fields.dat"), joined(blanks));
    put(QStringLiteral("datafile/shuffled-numbers.dat"), withField(plain, 7, 1, "-200"));
    // The first row is replaced: the tail of startUp is taken from its first CR LF, which then
    // ends the new path.
    put(QStringLiteral("datafile/other-path.dat"),
        '"' + cp932(QStringLiteral("D:\\別の\\名前.dat")) + '"' + startUp.mid(startUp.indexOf(CrLf)));
    put(QStringLiteral("datafile/decimals.dat"),
        withField(withField(plain, 5, 2, "0.5"), 5, 3, "-.25"));
    put(QStringLiteral("datafile/trailing-bytes.dat"), startUp + "\"more\",1,2\r\n");

    // One of each refusal.
    put(QStringLiteral("datafile/refused-truncated.dat"), startUp.left(startUp.size() / 2));
    // The cut is just after a comma, so the file ends where a field should begin. The search
    // starts at byte 20000 to pass over earlier matches.
    put(QStringLiteral("datafile/refused-truncated-at-field.dat"), startUp.left(startUp.indexOf(",5760,", 20000) + 1));
    put(QStringLiteral("datafile/refused-last-quote-missing.dat"), startUp.left(startUp.size() - 3));
    put(QStringLiteral("datafile/refused-unterminated-quote.dat"), withField(plain, 9, 34, "\"open"));
    put(QStringLiteral("datafile/refused-bad-number.dat"), withField(plain, 6, 4, "12a"));
    put(QStringLiteral("datafile/refused-exponent.dat"), withField(plain, 6, 4, "1e3"));
    put(QStringLiteral("datafile/refused-nan.dat"), withField(plain, 6, 5, "nan"));
    put(QStringLiteral("datafile/refused-inf.dat"), withField(plain, 6, 5, "-inf"));
    // 1 followed by 40 zeros is 1e40, above the largest float, about 3.4e38.
    put(QStringLiteral("datafile/refused-float-too-large.dat"),
        withField(plain, 6, 2, "1" + QByteArray(40, '0')));
    // One more than a 16-bit signed integer can hold.
    put(QStringLiteral("datafile/refused-int-out-of-range.dat"), withField(plain, 6, 6, "32768"));
    put(QStringLiteral("datafile/refused-int-fraction.dat"), withField(plain, 6, 6, "6.0"));
    put(QStringLiteral("datafile/refused-quoted-number.dat"), withField(plain, 6, 6, "\"6\""));
    put(QStringLiteral("datafile/refused-unquoted-text.dat"), withField(plain, 6, 34, "COMMENTS"));
    put(QStringLiteral("datafile/refused-empty-field.dat"), withField(plain, 6, 3, ""));
    put(QStringLiteral("datafile/refused-after-quote.dat"), withField(plain, 2, 1, "\"Ball\"x"));
    // 0x81 begins a two-byte character in code page 932, and 0x20 cannot be its second byte.
    put(QStringLiteral("datafile/refused-invalid-cp932.dat"), withField(plain, 10, 34, "\"\x81\x20\xff\""));
    QByteArray nul = plain;
    nul[nul.indexOf(',', 600)] = '\0';
    put(QStringLiteral("datafile/refused-nul-byte.dat"), nul);
    put(QStringLiteral("datafile/refused-empty.dat"), QByteArray());
    put(QStringLiteral("datafile/refused-not-a-data-file.dat"),
        cp932(QStringLiteral("これはデータファイルではありません。\r\nただのメモです。\r\n")));
}

void writeTips()
{
    put(QStringLiteral("tips/abc.txt"), "A\r\nB\r\nC\r\n");
    put(QStringLiteral("tips/no-final-end.txt"), "A\r\nB\r\nC");
    put(QStringLiteral("tips/cr-only.txt"), "A\rB\rC\r");
    // CheckTipsParse ends lines at CR or CR LF only, so this is three lines: A LF B, C LF, and a
    // lone LF.
    put(QStringLiteral("tips/lone-lf.txt"), "A\nB\r\nC\n\r\n\n");
    // Five lines: A, two empty ones, B, and an empty one ended by the lone CR.
    put(QStringLiteral("tips/empty-lines.txt"), "A\r\n\r\n\r\nB\r\n\r");
    put(QStringLiteral("tips/empty.txt"), QByteArray());
    put(QStringLiteral("tips/japanese.txt"),
        cp932(QStringLiteral("選手をドラッグして動かします。\r\nﾌﾚｰﾑをｽｸﾛｰﾙして再生します。\r\n"
                             "向きは番号をクリック、①Ⅱ㈱￥＼～\r\n")));
    put(QStringLiteral("tips/refused-invalid-cp932.txt"), "A\r\n\x81\r\nB");
    put(QStringLiteral("tips/refused-lead-byte-at-end.txt"), "A\r\nB\x82");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    // Both folders must exist before the first put(), and mkpath also makes missing parents.
    QDir().mkpath(folder + QStringLiteral("/datafile"));
    QDir().mkpath(folder + QStringLiteral("/tips"));
    writeDataFiles();
    writeTips();
    return failures == 0 ? 0 : 1;
}
