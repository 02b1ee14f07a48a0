// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog: title, version, toolchain, the licence agreement and the web site.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmAbout : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAbout)

public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QString FDonateURL;

    QLabel* lblApplication = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCompilerVersion = nullptr;
    QPlainTextEdit* memEULA = nullptr;
    QLabel* imgDonate = nullptr;
    QLabel* lblWebSite = nullptr;
    QPushButton* bbtSave = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void FormShow();
    void bbtSaveClick();
    void lblWebSiteClick();
    void imgDonateClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the dialog modally; the donation picture only when donationLink is not empty.
void ShowAbout(QWidget* parent, const QString& donationLink);

// "major.minor" of a version text such as "1.4.2" (missing parts count as 0).
QString MajorMinorVersion(const QString& version);
// Our compiler's version as a number whose decimals are its minor version (GCC 12.2 gives 12.2).
double CompilerVersion();
