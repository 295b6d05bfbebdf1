// Linked into every unit test: before main, the test gets a home of its own
// in a temporary folder (HOME and the XDG folders under it), so that nothing
// it keeps (settings, recovery files, Qt's test-mode folders) touches the
// user's home or another test run's. A child process that a test starts
// inherits the same home.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <optional>

namespace {

struct PrivateHome {
    std::optional<QTemporaryDir> dir;

    PrivateHome()
    {
        if (qEnvironmentVariableIsSet("KORVANTE_TEST_HOME"))
            return;   // a child of a test: its parent's home
        dir.emplace(QDir::tempPath() + QStringLiteral("/korvante-test-XXXXXX"));
        if (!dir->isValid()) {
            std::fprintf(stderr, "cannot make a temporary home: %s\n", qPrintable(dir->errorString()));
            std::exit(2);
        }
        // Removed below with the standard library: at the end of the
        // program Qt's own file system state may be gone already.
        dir->setAutoRemove(false);
        const QString home = dir->path();
        const auto use = [&home](const char *variable, const QString &folder) {
            const QString path = home + folder;
            QDir().mkpath(path);
            qputenv(variable, QFile::encodeName(path));
        };
        use("HOME", QString());
        use("XDG_CONFIG_HOME", QStringLiteral("/.config"));
        use("XDG_DATA_HOME", QStringLiteral("/.local/share"));
        use("XDG_CACHE_HOME", QStringLiteral("/.cache"));
        use("XDG_STATE_HOME", QStringLiteral("/.local/state"));
        use("XDG_RUNTIME_DIR", QStringLiteral("/runtime"));
        QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("KORVANTE_TEST_HOME", QFile::encodeName(home));
        path_ = QFile::encodeName(home).toStdString();
    }
    ~PrivateHome()
    {
        if (path_.empty())
            return;
        std::error_code ignored;
        // A test may leave a folder it made unwritable: open it up first.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            if (!it->is_symlink(ignored) && it->is_directory(ignored))   // never through a link
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::string path_;
};

const PrivateHome privateHome;

} // namespace
