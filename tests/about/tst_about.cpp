// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog: its lines, saving the agreement, the web-site link, the donation picture.
#include "TestEnv.h"
#include "ModalDialog.h"
#include "about/uAbout.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A file holding "a\nb\n" splits into "a", "b" and an empty piece, which is dropped, so the result
// is two lines. A file that cannot be opened gives an empty list, just as an empty file does, so a
// caller has to expect at least one line for a comparison to prove that the file exists.
QStringList FileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();   // the last line's own end
    return lines;
}

}  // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. A failed check leaves its
    // function at once, so a version set in lines() could otherwise reach the next test.
    void init()
    {
        Dlg::ClearShown();
        QCoreApplication::setApplicationName(QStringLiteral("Torvalk"));
        QCoreApplication::setApplicationVersion(QString());
    }

    void majorMinor_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three parts") << "1.0.0" << "1.0";
        QTest::newRow("two parts") << "1.4" << "1.4";
        QTest::newRow("two-digit parts") << "10.12.3.4" << "10.12";
        QTest::newRow("major only") << "3" << "3.0";
    }
    void majorMinor()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        QCOMPARE(MajorMinorVersion(version), shown);
    }

    void lines()
    {
        TfrmAbout dlg;
        QCoreApplication::setApplicationVersion(QStringLiteral("2.7.3"));
        // The version is set after the dialog was built, so this passes only if FormShow reads it
        // at the time of the call.
        dlg.FormShow();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("About"));
        QCOMPARE(dlg.lblApplication->text(), QStringLiteral("Torvalk"));
        QCOMPARE(dlg.lblVersion->text(), QStringLiteral(" Version 2.7"));

        // without an application version, the version the program was built as
        QCoreApplication::setApplicationVersion(QString());
        dlg.FormShow();
        QCOMPARE(dlg.lblVersion->text(), QStringLiteral(" Version ") + MajorMinorVersion(QStringLiteral(TORVALK_VERSION)));
        // The expected text above comes from MajorMinorVersion too, so both sides could agree on a
        // useless "0.0"; this rules that out.
        QVERIFY(dlg.lblVersion->text() != QStringLiteral(" Version 0.0"));

        // "Compiler & RTL: 12.20  " for GCC 12.2: two decimals, the minor version first
        const QRegularExpression line(QStringLiteral("^Compiler & RTL: (\\d+)\\.(\\d)(\\d)  $"));
        const QRegularExpressionMatch m = line.match(dlg.lblCompilerVersion->text());
        QVERIFY2(m.hasMatch(), qPrintable(dlg.lblCompilerVersion->text()));
#if defined(__clang__)
        // Clang defines __GNUC__ as well, so it has to be asked for first.
        const int major = __clang_major__, minor = __clang_minor__;
#else
        const int major = __GNUC__, minor = __GNUC_MINOR__;
#endif
        QCOMPARE(m.captured(1).toInt(), major);
        // The second group holds a single digit, so a minor version of 10 or more cannot be
        // compared with it.
        if (minor < 10)
            QCOMPARE(m.captured(2).toInt(), minor);
        QVERIFY(dlg.lblCompilerVersion->font().italic());
    }

    void saveWritesTheAgreement()
    {
        TTestEnv env;
        TfrmAbout dlg;
        QStringList agreement = dlg.memEULA->toPlainText().split(QLatin1Char('\n'));
        if (agreement.last().isEmpty())
            agreement.removeLast();   // the text's final line end adds no line
        // Without a minimum size, an empty agreement would equal the empty list FileLines gives
        // for a missing file.
        QVERIFY(agreement.size() > 20);
        QVERIFY(!agreement.last().isEmpty());
        QVERIFY(dlg.memEULA->toPlainText().contains(QStringLiteral("GNU General Public License")));
        QVERIFY(dlg.memEULA->toPlainText().contains(QStringLiteral("without any warranty")));
        QVERIFY(dlg.memEULA->isReadOnly());

        const QString target = env.userDir + QStringLiteral("EULA.txt");
        // The answer is queued before the click, because the click handler runs inside mouseClick.
        Dlg::PushFileName(target);
        QTest::mouseClick(dlg.bbtSave, Qt::LeftButton);
        QCOMPARE(FileLines(target), agreement);
        QVERIFY(Dlg::TakeShown().isEmpty());

        // cancelled: nothing written
        QFile::remove(target);
        Dlg::PushFileName(QString());
        QTest::mouseClick(dlg.bbtSave, Qt::LeftButton);
        // The file of the first save was removed above, so one found here could only come from the
        // cancelled save.
        QVERIFY(!QFile::exists(target));

        // a place that cannot be written is reported
        QFile blocker(env.userDir + QStringLiteral("blocker"));
        // A plain file stands where the path needs a folder, so creating the file fails even for a
        // user whom permissions would not stop.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString bad = env.userDir + QStringLiteral("blocker/EULA.txt");
        Dlg::PushFileName(bad);
        QTest::mouseClick(dlg.bbtSave, Qt::LeftButton);
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("Cannot create file %1").arg(bad));
    }

    void links()
    {
        TTestEnv env;
        TfrmAbout dlg;
        dlg.FDonateURL = QStringLiteral("https://donate.example/torvalk");
        QVERIFY(!dlg.lblWebSite->text().isEmpty());
        QTest::mouseClick(dlg.lblWebSite, Qt::LeftButton);
        QTest::mouseClick(dlg.imgDonate, Qt::LeftButton);
        // The order counts as well: the web site was clicked first, then the picture.
        QCOMPARE(env.opened, (QList<QUrl>{QUrl(dlg.lblWebSite->text()), QUrl(dlg.FDonateURL)}));
    }

    void fromTheMenuWithoutDonation()
    {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        bool seen = false, donateVisible = true;
        // The callback is set up before the trigger, which does not return until the modal dialog
        // is closed, so the callback has to close it. Visibility is read inside, since a closed
        // dialog's children count as hidden.
        WhenModal<TfrmAbout>([&](TfrmAbout* dlg) {
            seen = true;
            donateVisible = dlg->imgDonate->isVisible();
            QTest::mouseClick(dlg->BitBtn2, Qt::LeftButton);
        });
        Ctl<QAction>(w, "mnuAbout")->trigger();
        QVERIFY(seen);
        QVERIFY(!donateVisible);

        // The flag is cleared so that the first dialog cannot satisfy the second check;
        // donateVisible is already false, so only the second callback can make it true.
        seen = false;
        WhenModal<TfrmAbout>([&](TfrmAbout* dlg) {
            seen = true;
            donateVisible = dlg->imgDonate->isVisible();
            dlg->reject();
        });
        ShowAbout(&w, QStringLiteral("https://donate.example/torvalk"));
        QVERIFY(seen);
        QVERIFY(donateVisible);
    }
};

// Widgets need an application object, which this macro creates before running the tests.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
