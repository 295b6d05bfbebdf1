/*
 * Checks an about dialog: its layout and texts, how it closes, how it reads registry values and
 * how it starts a system information tool. Tests feed the dialog a scripted registry that logs its
 * calls, and a ScriptedDialogs that collects messages for later checks. Those needing a live
 * window go through RunModal, whose second callback drives the dialog while exec() blocks. Tools
 * are shell scripts that leave a marker file, so a start is proved by a file on disk. They share
 * one temporary directory, so a test must use names of its own.
 */
#include "help/FormAbout.h"
#include "ModalRun.h"
#include "ScriptedDialogs.h"
#include "help/StandInRegistry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString ToolKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
// Asked second. Its value names a folder, to which "\MSINFO32.EXE" is appended, while the value
// under ToolKey is the full path of the program.
const QString FolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString NoSysInfo = QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません");

// A registry of scripted keys under HKEY_LOCAL_MACHINE that records how it
// is used.
class ScriptedRegistry : public Registry {
public:
    // Raw bytes with their type, so that a test can script odd types and text with or without its
    // closing NUL.
    struct Value {
        quint32 type;
        QByteArray data;
    };
    // Key path to value name to value. Lookups are case-sensitive, so the dialog must spell both
    // names exactly as scripted.
    QHash<QString, QHash<QString, Value>> keys;
    // The three logs are kept in call order and include failed calls, so masks.size() is the
    // number of Open attempts.
    QList<quint32> roots;
    QList<quint32> masks;
    QList<quint32> bufferSizes;
    // Counts only calls that closed an open handle; closing the same handle twice adds one.
    int closed = 0;

    // Stores the bytes as given and adds no NUL; callers append '\0' where they want one. An
    // earlier value of that name is replaced.
    void setText(const QString &key, const QString &name, const QByteArray &data)
    {
        keys[key][name] = {TypeText, data};
    }
    int stillOpen() const { return int(open_.size()); }

    // Logs first, then decides, so refused opens are seen too. The mask is recorded but does not
    // affect the answer.
    std::optional<Handle> Open(Root root, const QString &keyPath, quint32 accessMask) override
    {
        roots << root;
        masks << accessMask;
        if (root != HKEY_LOCAL_MACHINE || !keys.contains(keyPath))
            return std::nullopt;
        open_.insert(next_, keyPath);
        // Handles run 1, 2, 3 and are not handed out again after Close, so a stale one gets
        // InvalidHandle from QueryValue.
        return next_++;
    }
    Query QueryValue(Handle key, const QString &valueName, quint32 bufferSize) override
    {
        bufferSizes << bufferSize;
        Query query;
        if (!open_.contains(key)) {
            query.status = InvalidHandle;
            return query;
        }
        const auto values = keys.value(open_.value(key));
        // Returns the Query with its default status, which the "missing value empties" row needs
        // to count as a failure.
        if (!values.contains(valueName))
            return query;
        const Value value = values.value(valueName);
        query.type = value.type;
        // The size includes any closing NUL: 1024 bytes fit a buffer of 1024, 1025 give MoreData
        // with the type set and no data.
        if (value.data.size() > qsizetype(bufferSize)) {
            query.status = MoreData;
            return query;
        }
        query.status = Success;
        query.data = value.data;
        return query;
    }
    void Close(Handle key) override
    {
        if (open_.remove(key))
            ++closed;
    }

private:
    QHash<Handle, QString> open_;
    Handle next_ = 1;
};

// A program that leaves a file "<its path>.ran" when it runs.
QString writeTool(const QString &path)
{
    QFile file(path);
    // The parent folder must exist, as opening a file creates none. QVERIFY cannot be used here:
    // it returns no value, and this function must return one.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // $0 is the path the script was started by, so "/tmp/x/one" leaves "/tmp/x/one.ran". The
    // quotes keep a path with spaces or backslashes whole, and echo is built into the shell, so it
    // works while SearchPath narrows PATH.
    file.write("#!/bin/sh\necho ran > \"$0.ran\"\n");
    file.close();
    // Without the execute permission the script could not be started directly.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// PATH holds only `folder` (made if missing) while this lives.
struct SearchPath {
    explicit SearchPath(const QString &path) : folder(path)
    {
        QDir().mkpath(folder);
        qputenv("PATH", QFile::encodeName(folder));
    }
    ~SearchPath() { qputenv("PATH", saved); }
    // A copy would put PATH back when it dies, while the first object still relies on its own
    // folder.
    SearchPath(const SearchPath &) = delete;
    SearchPath &operator=(const SearchPath &) = delete;

    const QString folder;
    // Member initialisers run before the constructor body, so this holds PATH as it was before
    // qputenv changes it.
    const QByteArray saved = qgetenv("PATH");
};

// The script is a separate process and its marker may appear late, so this polls for up to five
// seconds and returns false after that. A marker left by another test at the same path would pass
// at once.
bool ran(const QString &tool)
{
    return QTest::qWaitFor([&] { return QFile::exists(tool + ".ran"); }, 5000);
}

} // namespace

// Qt Test runs the private slots as tests; one ending in _data supplies the rows for the slot of
// the same name without that ending.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void window_hasCaptionPlaceAndSize();
    void controls_haveTheirPlaces_data();
    void controls_haveTheirPlaces();
    void controls_haveTheirTexts();
    void separator_isEtched();
    void icon_isTheAboutIcon();
    void enterAndEscape_closeWindow_data();
    void enterAndEscape_closeWindow();

    void getKeyValue_data();
    void getKeyValue();
    void getKeyValue_asksRootWithMaskAndBuffer();

    void startSysInfo_locationOne_startsTool();
    void startSysInfo_locationTwoWithFile_startsToolInFolder();
    void startSysInfo_locationTwoWithoutFile_showsMessage();
    void startSysInfo_bothMissing_showsMessage();
    void startSysInfo_otherType_showsMessage();
    void startSysInfo_noProgram_showsMessage_windowStaysOpen();
    void altS_startsTool();

    void standIn_findsFirstToolOnPath();
    void standIn_noToolOnPath_hasNoKey();
    void standIn_noTool_buttonShowsMessage();

private:
    // One directory for the whole class, deleted with its contents when the object is destroyed.
    QTemporaryDir dir_;
};

void TestAbout::window_hasCaptionPlaceAndSize()
{
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    FormAbout about(nullptr, dialogs, &registry);
    // Filled in the callback and checked after the run. A failing check inside the callback would
    // leave only the callback, before about.close() is reached.
    QRect geometry;
    const ModalRun run = RunModal(about, [&] { about.exec(); }, [&] {
        geometry = about.geometry();
        about.close();
    });
    QVERIFY(run.acted);
    QCOMPARE(about.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(geometry, QRect(156, 129, 382, 237));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(about.minimumSize(), QSize(382, 237));
    QCOMPARE(about.maximumSize(), QSize(382, 237));
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(dialogs.asked.isEmpty());
}

void TestAbout::controls_haveTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("picIcon") << "picIcon" << QRect(16, 16, 36, 36);
    QTest::newRow("lblTitle") << "lblTitle" << QRect(70, 16, 259, 32);
    QTest::newRow("lblVersion") << "lblVersion" << QRect(70, 52, 259, 15);
    QTest::newRow("lblDescription") << "lblDescription" << QRect(70, 75, 259, 78);
    // The two lines touch: this one fills row 163 from x 6 to 376, the next fills rows 164 and 165
    // from x 7 to 376.
    QTest::newRow("Line1(1)") << "Line1(1)" << QRect(6, 163, 371, 1);
    QTest::newRow("Line1(0)") << "Line1(0)" << QRect(7, 164, 370, 2);
    QTest::newRow("lblDisclaimer") << "lblDisclaimer" << QRect(17, 175, 258, 55);
    QTest::newRow("cmdOK") << "cmdOK" << QRect(283, 175, 92, 23);
    QTest::newRow("cmdSysInfo") << "cmdSysInfo" << QRect(284, 205, 92, 23);
}

void TestAbout::controls_haveTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    FormAbout about(nullptr, dialogs, &registry);
    auto *widget = about.findChild<QWidget *>(name);
    QVERIFY(widget);
    // Geometry is relative to the parent, so the rectangle is a place in the window only for a
    // direct child.
    QCOMPARE(widget->parentWidget(), &about);
    // The dialog is not shown here, so the places must already be set by its constructor.
    QCOMPARE(widget->geometry(), place);
}

void TestAbout::controls_haveTheirTexts()
{
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    FormAbout about(nullptr, dialogs, &registry);
    auto text = [&](const char *name) { return about.findChild<QLabel *>(name)->text(); };
    QCOMPARE(text("lblTitle"), QStringLiteral("バスケットボール用バーチャル作戦ボード"));
    QCOMPARE(text("lblVersion"), QStringLiteral("Ver 3.1"));
    // Nine ideographic spaces (U+3000) separate the two sentences, and their number counts in the
    // comparison.
    QCOMPARE(text("lblDescription"), QStringLiteral("バスケットボール用作戦ボードです。") + QString(9, QChar(0x3000))
                                         + QStringLiteral("動画のように見せることができます。"));
    QVERIFY(about.findChild<QLabel *>("lblDescription")->wordWrap());
    QVERIFY(text("lblDisclaimer").startsWith(QStringLiteral("Copyright (C) ")));
    auto *ok = about.findChild<QPushButton *>("cmdOK");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(about.findChild<QPushButton *>("cmdSysInfo")->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
    for (const char *name : {"lblTitle", "lblDescription", "lblDisclaimer"})
        QCOMPARE(about.findChild<QLabel *>(name)->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void TestAbout::separator_isEtched()
{
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    FormAbout about(nullptr, dialogs, &registry);
    QImage image;
    RunModal(about, [&] { about.exec(); }, [&] {
        // Image coordinates are device pixels, so they match the widget places at a device pixel
        // ratio of 1.
        image = about.grab().toImage();
        about.close();
    });
    QCOMPARE(image.pixelColor(100, 163), QColor(128, 128, 128));
    QCOMPARE(image.pixelColor(100, 164), QColor(Qt::white));
    QCOMPARE(image.pixelColor(100, 165), QColor(Qt::white));
    // The grey stroke leaves out its end point, as a drawn line does.
    QCOMPARE(image.pixelColor(376, 163), QColor(128, 128, 128));
    // Column 377 is the first one past the line, which starts at 6 and is 371 wide.
    QVERIFY(image.pixelColor(377, 163) != QColor(128, 128, 128));
    // Children are listed from the bottom of the stack upwards, so the lines must come first to
    // lie beneath the other controls, the grey one lowest.
    const QList<QWidget *> children = about.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(children.at(0)->objectName(), QStringLiteral("Line1(1)"));
    QCOMPARE(children.at(1)->objectName(), QStringLiteral("Line1(0)"));
}

void TestAbout::icon_isTheAboutIcon()
{
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    FormAbout about(nullptr, dialogs, &registry);
    auto *icon = about.findChild<QLabel *>("picIcon");
    const QPixmap pixmap = icon->pixmap();
    QCOMPARE(pixmap.size(), QSize(32, 32));
    // Both sides are brought to one format so that the pixels are compared and not the way they
    // are stored.
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32),
             QPixmap(":/images/about.png").toImage().convertToFormat(QImage::Format_ARGB32));
    // The frame takes 2 pixels on each side: 32 + 2 * 2 gives the 36 of picIcon's place.
    QCOMPARE(icon->frameWidth(), 2);
}

void TestAbout::enterAndEscape_closeWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TestAbout::enterAndEscape_closeWindow()
{
    QFETCH(int, key);
    QFETCH(int, result);
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    FormAbout about(nullptr, dialogs, &registry);
    // Neither Accepted (1) nor Rejected (0), so it cannot pass for a result of exec().
    int exitCode = -1;
    const ModalRun run = RunModal(about, [&] { exitCode = about.exec(); },
                                  [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); });
    QVERIFY(run.acted);
    // The watchdog closes the dialog with Rejected, which is just what the escape row expects;
    // without this check a dead Escape key would pass.
    QVERIFY(!run.hung);
    QCOMPARE(exitCode, result);
}

void TestAbout::getKeyValue_data()
{
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<QString>("valueName"); // the value stored under the key
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("value"); // "before" was passed in
    QTest::addColumn<int>("closed");

    const QByteArray path("/usr/bin/tool");
    const quint32 text = Registry::TypeText;
    const quint32 number = Registry::TypeNumber;
    QTest::newRow("text with NUL drops it") << true << "PATH" << text << path + '\0' << true << "/usr/bin/tool" << 1;
    QTest::newRow("text without NUL keeps all") << true << "PATH" << text << path << true << "/usr/bin/tool" << 1;
    // No handle was given out, so there is nothing to close; the string passed in is still
    // emptied.
    QTest::newRow("missing key empties") << false << "PATH" << text << path << false << "" << 0;
    QTest::newRow("missing value empties") << true << "OTHER" << text << path << false << "" << 1;
    // The call reports success yet leaves the string untouched, so a true result does not prove
    // that a value was stored.
    QTest::newRow("other type leaves value") << true << "PATH" << 3u << QByteArray("\x01\x02", 2) << true << "before" << 1;
    // The explicit length keeps the zero bytes, which would otherwise end the literal after the
    // first byte. 0x2a is 42.
    QTest::newRow("number") << true << "PATH" << number << QByteArray("\x2a\0\0\0", 4) << true << "42" << 1;
    // Lowest byte first: 1 + 2 * 256 = 513.
    QTest::newRow("number little-endian") << true << "PATH" << number << QByteArray("\x01\x02\0\0", 4) << true << "513" << 1;
    // As a signed number this would read -1.
    QTest::newRow("number unsigned") << true << "PATH" << number << QByteArray("\xff\xff\xff\xff", 4) << true << "4294967295" << 1;
    // Absent higher bytes count as zero.
    QTest::newRow("number short") << true << "PATH" << number << QByteArray("\x07", 1) << true << "7" << 1;
    // 1024 letters and the NUL make 1025 bytes, one more than the buffer the dialog offers.
    QTest::newRow("1025 bytes fail") << true << "PATH" << text << QByteArray(1024, 'a') + '\0' << false << "" << 1;
    QTest::newRow("1024 bytes read") << true << "PATH" << text << QByteArray(1023, 'a') + '\0' << true << QString(1023, 'a') << 1;
}

void TestAbout::getKeyValue()
{
    QFETCH(bool, keyExists);
    QFETCH(QString, valueName);
    QFETCH(quint32, type);
    QFETCH(QByteArray, data);
    QFETCH(bool, read);
    QFETCH(QString, value);
    QFETCH(int, closed);
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    if (keyExists)
        registry.keys[ToolKey][valueName] = {type, data};
    FormAbout about(nullptr, dialogs, &registry);
    QString keyVal = "before";
    // The name asked for is always "PATH", so the "OTHER" row gives a key that exists but lacks
    // the value.
    QCOMPARE(about.GetKeyValue(Registry::HKEY_LOCAL_MACHINE, ToolKey, "PATH", keyVal), read);
    QCOMPARE(keyVal, value);
    QCOMPARE(registry.closed, closed);
    QCOMPARE(registry.stillOpen(), 0);
}

void TestAbout::getKeyValue_asksRootWithMaskAndBuffer()
{
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    registry.setText(ToolKey, "PATH", "x");
    FormAbout about(nullptr, dialogs, &registry);
    QString keyVal;
    QVERIFY(about.GetKeyValue(Registry::HKEY_LOCAL_MACHINE, ToolKey, "PATH", keyVal));
    // Literal numbers pin the values passed, and one-element lists also prove a single open and a
    // single query.
    QCOMPARE(registry.roots, QList<quint32>({0x80000002u}));
    QCOMPARE(registry.masks, QList<quint32>({0x20019u}));
    QCOMPARE(registry.bufferSizes, QList<quint32>({1024u}));
}

void TestAbout::startSysInfo_locationOne_startsTool()
{
    const QString tool = writeTool(dir_.filePath("one"));
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    registry.setText(ToolKey, "PATH", QFile::encodeName(tool) + '\0');
    registry.setText(FolderKey, "MSINFO", QFile::encodeName(dir_.path()));
    FormAbout about(nullptr, dialogs, &registry);
    about.StartSysInfo();
    QVERIFY(ran(tool));
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(registry.masks.size(), 1); // location 2 not asked
}

void TestAbout::startSysInfo_locationTwoWithFile_startsToolInFolder()
{
    // On Linux the backslash is part of the file name.
    const QString folder = dir_.filePath("two");
    // The name is folder plus "\MSINFO32.EXE", one file beside where "two" would be, so that
    // folder need not exist.
    const QString tool = writeTool(folder + "\\MSINFO32.EXE");
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    registry.setText(FolderKey, "MSINFO", QFile::encodeName(folder) + '\0');
    FormAbout about(nullptr, dialogs, &registry);
    about.StartSysInfo();
    QVERIFY(ran(tool));
    QVERIFY(dialogs.asked.isEmpty());
}

void TestAbout::startSysInfo_locationTwoWithoutFile_showsMessage()
{
    const QString folder = dir_.filePath("three");
    QVERIFY(QDir().mkpath(folder));
    writeTool(folder + "/MSINFO32.EXE"); // in the folder, not at the name the lookup builds
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    registry.setText(FolderKey, "MSINFO", QFile::encodeName(folder) + '\0');
    FormAbout about(nullptr, dialogs, &registry);
    about.StartSysInfo();
    QCOMPARE(dialogs.messages(), QStringList({NoSysInfo}));
    // A missing marker proves nothing at once; this gives a wrongly started script time to write
    // it.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(folder + "/MSINFO32.EXE.ran"));
}

void TestAbout::startSysInfo_bothMissing_showsMessage()
{
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    FormAbout about(nullptr, dialogs, &registry);
    about.StartSysInfo();
    QCOMPARE(dialogs.messages(), QStringList({NoSysInfo}));
    // Both places were tried before the message was shown.
    QCOMPARE(registry.masks.size(), 2);
}

void TestAbout::startSysInfo_otherType_showsMessage()
{
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    // The path is well formed, so it is the type that must keep it from being used. The length of
    // 10 is the nine characters and the NUL.
    registry.keys[ToolKey]["PATH"] = {2, QByteArray("/bin/true\0", 10)};
    FormAbout about(nullptr, dialogs, &registry);
    about.StartSysInfo();
    QCOMPARE(dialogs.messages(), QStringList({NoSysInfo}));
}

void TestAbout::startSysInfo_noProgram_showsMessage_windowStaysOpen()
{
    const QString notProgram = dir_.filePath("plain.txt");
    QFile plain(notProgram);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("not a program\n");
    plain.close();
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    // The first click meets a path that does not exist, the second a file that exists but is not
    // executable.
    registry.setText(ToolKey, "PATH", QFile::encodeName(dir_.filePath("no such tool")) + '\0');
    FormAbout about(nullptr, dialogs, &registry);
    QList<bool> open;
    int messages = 0;
    const ModalRun run = RunModal(about, [&] { about.exec(); }, [&] {
        auto *button = about.findChild<QPushButton *>("cmdSysInfo");
        QTest::mouseClick(button, Qt::LeftButton);
        open << about.isVisible();
        // Takes effect on the next click only because the dialog reads the registry anew each
        // time.
        registry.setText(ToolKey, "PATH", QFile::encodeName(notProgram) + '\0');
        QTest::mouseClick(button, Qt::LeftButton);
        open << about.isVisible();
        // Counted before closing, so both messages are known to come from the clicks.
        messages = int(dialogs.messages().size());
        about.close();
    });
    QVERIFY(run.acted);
    QCOMPARE(open, QList<bool>({true, true}));
    QCOMPARE(messages, 2);
    QCOMPARE(dialogs.messages(), QStringList({NoSysInfo, NoSysInfo}));
}

void TestAbout::altS_startsTool()
{
    const QString tool = writeTool(dir_.filePath("alt"));
    ScriptedDialogs dialogs;
    ScriptedRegistry registry;
    registry.setText(ToolKey, "PATH", QFile::encodeName(tool) + '\0');
    FormAbout about(nullptr, dialogs, &registry);
    bool started = false;
    bool open = false;
    RunModal(about, [&] { about.exec(); }, [&] {
        // The shortcut comes from the "&S" in the button's text.
        QTest::keyClick(&about, Qt::Key_S, Qt::AltModifier);
        // Waiting here keeps events running with the dialog open, so the next line tells whether
        // it survived the start.
        started = ran(tool);
        open = about.isVisible();
        about.close();
    });
    QVERIFY(started);
    QVERIFY(open);
    QVERIFY(dialogs.asked.isEmpty());
}

void TestAbout::standIn_findsFirstToolOnPath()
{
    // Must come before the lookup: with PATH cut down to this folder, tools installed on the
    // machine cannot be found.
    const SearchPath bin(dir_.filePath("bin"));
    writeTool(bin.folder + "/kinfocenter");
    writeTool(bin.folder + "/lshw-gtk");
    StandInRegistry registry;
    ScriptedDialogs dialogs;
    FormAbout about(nullptr, dialogs, &registry);
    QString value;
    QVERIFY(about.GetKeyValue(Registry::HKEY_LOCAL_MACHINE, ToolKey, "PATH", value));
    // Both tools are present, but kinfocenter stands before lshw-gtk in Programs(), and that order
    // decides.
    QCOMPARE(value, bin.folder + "/kinfocenter");
    QString folderValue = "before";
    QVERIFY(!about.GetKeyValue(Registry::HKEY_LOCAL_MACHINE, FolderKey, "MSINFO", folderValue));
    QCOMPARE(folderValue, QString());
    about.StartSysInfo();
    QVERIFY(ran(bin.folder + "/kinfocenter"));
    QVERIFY(dialogs.asked.isEmpty());
}

void TestAbout::standIn_noToolOnPath_hasNoKey()
{
    const SearchPath empty(dir_.filePath("empty"));
    StandInRegistry registry;
    // With no tool found the key itself cannot be opened, rather than opening with an empty value.
    QVERIFY(!registry.Open(Registry::HKEY_LOCAL_MACHINE, ToolKey, 0x2003F));
    QCOMPARE(StandInRegistry::Programs(),
             QStringList({"hardinfo", "kinfocenter", "gnome-system-monitor", "lshw-gtk"}));
}

void TestAbout::standIn_noTool_buttonShowsMessage()
{
    // Without the empty PATH the click could start a real tool of the machine.
    const SearchPath empty(dir_.filePath("empty2"));
    ScriptedDialogs dialogs;
    FormAbout about(nullptr, dialogs); // the system's registry: here the stand-in
    RunModal(about, [&] { about.exec(); }, [&] {
        QTest::mouseClick(about.findChild<QPushButton *>("cmdSysInfo"), Qt::LeftButton);
        about.close();
    });
    QCOMPARE(dialogs.messages(), QStringList({NoSysInfo}));
}

// Creates the QApplication that the widgets need. The include after it supplies the moc code for a
// Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestAbout)
#include "test_about.moc"
