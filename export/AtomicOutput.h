#pragma once

#include <QString>

// An output file that appears only when it is complete. The writer writes
// to a temporary file in the destination's folder (so that the final
// rename stays on one file system and is atomic); commit() renames it over
// the destination, discard() or the destructor removes it. Nothing is left
// behind on a cancel or a failure.
class AtomicOutput {
public:
    AtomicOutput() = default;
    AtomicOutput(const AtomicOutput &) = delete;
    AtomicOutput &operator=(const AtomicOutput &) = delete;
    ~AtomicOutput() { discard(); }

    // Creates the temporary ".name.XXXXXX.part" beside destination.
    // On failure the message names the folder and the cause.
    [[nodiscard]] bool begin(const QString &destination, QString *error);

    // The temporary's path, for libraries that open files by name.
    const QString &temporaryPath() const { return m_temporary; }
    const QString &destination() const { return m_destination; }
    bool isOpen() const { return !m_temporary.isEmpty(); }

    // Renames the temporary over the destination. On failure the
    // temporary is removed.
    [[nodiscard]] bool commit(QString *error);
    void discard();

private:
    QString m_destination;
    QString m_temporary;
};
