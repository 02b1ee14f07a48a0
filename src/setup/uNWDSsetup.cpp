// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/uNWDSsetup.h"

#include "gui/uDialogs.h"
#include "launch/JnlpStore.h"
#include "model/Settings.h"
#include "platform/Shell.h"
#include "platform/WatchedRun.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Lets the user choose two program paths and starts the first of them under a watch. RunNWDS works
// on a copy of the stored configuration, lets EditNWDSConfig change it through the modal dialog,
// and saves it before any launch. Both browse buttons end in bbtClick, told apart by their tag. A
// launch passes a check first and then the watched run, whose exit is reported through a signal,
// so parent must be ready to show a message after RunNWDS has returned.
TfrmNWDSsetup::TfrmNWDSsetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNWDSsetup"));
    setWindowTitle(QStringLiteral("NetWeaver Developer Studio"));

    auto* layout = new QGridLayout(this);
    auto row = [&](QLineEdit*& edit, QPushButton*& button, const char* name, const char* caption,
                   const char* buttonName, int tag, int line) {
        auto* label = new QLabel(QLatin1String(caption), this);
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(360);
        label->setBuddy(edit);
        button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(QLatin1String(buttonName));
        button->setProperty("tag", tag);
        // Buttons in a QDialog are auto-default unless told otherwise; a focused browse button
        // would then take Enter away from OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, tag] { bbtClick(tag); });
        layout->addWidget(label, line, 0, 1, 2);
        layout->addWidget(edit, line + 1, 0);
        layout->addWidget(button, line + 1, 1);
    };
    row(ledtNWDS, bbtNWDS, "ledtNWDS", "NWDS", "bbtNWDS", 1, 0);
    row(ledtJava, bbtJava, "ledtJava", "Java", "bbtJava", 2, 2);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Annuler"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setColumnStretch(0, 1);

    // Fixed in height, free in width: the edits stretch with the window.
    adjustSize();
    // Taken after adjustSize, so the window can't shrink below the width its contents asked for.
    setMinimumWidth(width());
    setFixedHeight(sizeHint().height());
}

void TfrmNWDSsetup::bbtClick(int tag)
{
    QLineEdit* edit = tag == 1 ? ledtNWDS : ledtJava;
    if (tag == 2)
        FFilter = QStringLiteral("java (java javaw)");   // Linux runtimes have no javaw
    const QString fileName = Dlg::OpenFileName(this, QString(), edit->text(), FFilter);
    // An empty name means nothing was chosen; the path already typed stays.
    if (!fileName.isEmpty())
        edit->setText(fileName);
}

bool EditNWDSConfig(QWidget* parent, tyNWDSConfig& config)
{
    TfrmNWDSsetup dlg(parent);
    dlg.ledtNWDS->setText(config.Executable);
    dlg.ledtJava->setText(config.Java);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    config.Executable = dlg.ledtNWDS->text();
    config.Java = dlg.ledtJava->text();
    return true;
}

namespace {

bool IsExistingFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

void RunNWDS(QWidget* parent, const TSettings& settings, bool launch)
{
    tyNWDSConfig config = settings.NWDS();
    // The menu entry always shows the dialog; the button only when the program is missing.
    if (!launch || !IsExistingFile(config.Executable))
        EditNWDSConfig(parent, config);
    if (!IsExistingFile(config.Executable))
        return;

    // Both keys in one save, over the file as it is after the dialog.
    QString error;
    // A failed save is reported but doesn't stop the launch, which goes on with the paths held in
    // config.
    if (!settings.SetNWDS(config, &error))
        Dlg::Error(parent, error);
    if (!launch)
        return;
    QStringList arguments;
    // Without an existing Java file the program is started with no arguments at all.
    if (IsExistingFile(config.Java))
        arguments << QStringLiteral("-vm") << config.Java;
    // Watched for a while, so that a start that fails at once says why.
    const QString folder = QFileInfo(config.Executable).absolutePath() + QLatin1Char('/');
    QString program;
    int code = ShellCheckRun(config.Executable, folder, &program);
    auto* run = new TWatchedRun(parent);
    // Start is tried only after the check has passed; a failure here is reported as
    // ShellBadFormat, whatever its cause.
    if (code == ShellOk && !run->Start(program, arguments, folder, NWDSWatchMs))
        code = ShellBadFormat;
    if (code != ShellOk) {
        delete run;
        Dlg::Error(parent, LaunchFailureMessage(code, config.Executable, config.Executable));
        return;
    }
    // parent is also the context object, so the connection ends with it and the handler can't run
    // on a destroyed window. Exit code 0 stays silent.
    QObject::connect(run, &TWatchedRun::Exited, parent, [parent](int exitCode, const QByteArray& output) {
        if (exitCode != 0)
            Dlg::Error(parent, NWDSExitMessage(exitCode, output));
    });
}

int NWDSWatchMs = TWatchedRun::DefaultWatchMs;

QString NWDSExitMessage(int exitCode, const QByteArray& output)
{
    const QString lines = LastLines(output, 12);
    return QStringLiteral("NWDS ended with exit code %1.").arg(exitCode)
        + (lines.isEmpty() ? QStringLiteral("\n\nIt wrote nothing.") : QStringLiteral("\n\nIts last lines:\n") + lines);
}
