#pragma once

#include "help/Registry.h"

#include <QDialog>

#include <memory>

class Dialogs;
class QLabel;
class QPushButton;
class QWidget;

// The about window: what the program is, its version, and a button that
// starts the system-information tool that the registry names.
class FormAbout : public QDialog {
    Q_OBJECT
public:
    // `registry` stays the caller's; without one the window uses the
    // system's (CreateSystemRegistry).
    FormAbout(QWidget *parent, Dialogs &dialogs, Registry *registry = nullptr);
    ~FormAbout() override;

    // Finds and starts the system-information tool, or says that it cannot.
    void StartSysInfo();
    // Reads one registry value as text into `KeyVal`; true when it was read.
    bool GetKeyValue(Registry::Root KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

private:
    void createControls();

    Dialogs &dialogs_;
    std::unique_ptr<Registry> ownRegistry_;
    Registry *registry_ = nullptr;

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QWidget *Line1[2] = {};
    QLabel *lblDisclaimer = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
};
