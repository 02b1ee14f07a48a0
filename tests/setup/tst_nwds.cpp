// SPDX-License-Identifier: GPL-3.0-or-later
// NWDS start: the configuration kept in section "NWDS" of the settings file, the dialog that
// asks for it, and the start of a stand-in program that records its arguments.
#include "FrameParts.h"
#include "ModalDialog.h"
#include "TestFiles.h"
#include "TestEnv.h"
#include "setup/uNWDSsetup.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "platform/IniFile.h"
#include "platform/WatchedRun.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Acts on the configuration dialog whenever one is open, and keeps the fields as it opened.
struct TDialogDriver {
    explicit TDialogDriver(std::function<void(TfrmNWDSsetup*)> action)
        : Watch([this, action](TfrmNWDSsetup* dlg) {
              NWDS = dlg->ledtNWDS->text();
              Java = dlg->ledtJava->text();
              action(dlg);
          })
    {
    }
    TModalWatch<TfrmNWDSsetup> Watch;
    QString NWDS, Java;   // the fields as the dialog opened
};

}  // namespace

class TestNWDS : public QObject {
    Q_OBJECT

    struct TFixture {
        TTestEnv env;
        TfrmMain w{nullptr, env.exeDir};
        QString nwds, java, record;
        TFixture()
        {
            // A stand-in NWDS in a folder with a blank, and a file standing for the Java runtime.
            nwds = env.root.filePath(QStringLiteral("nw ds/nwds"));
            java = env.root.filePath(QStringLiteral("jdk/bin/java"));
            record = nwds + QStringLiteral(".record");
            QDir().mkpath(QFileInfo(nwds).path());
            QDir().mkpath(QFileInfo(java).path());
            QFile script(nwds);
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; pwd -P; } > \"$0.tmp\" && mv \"$0.tmp\" \"$0.record\"\n");
            script.close();
            script.setPermissions(script.permissions() | QFile::ExeOwner);
            QFile(java).open(QIODevice::WriteOnly);
        }
        void Store(const QString& executable, const QString& javaPath)
        {
            TIniFile ini(SettingsOf(w).FileName());
            ini.WriteString(QStringLiteral("NWDS"), QStringLiteral("Executable"), executable);
            ini.WriteString(QStringLiteral("NWDS"), QStringLiteral("Java"), javaPath);
            QVERIFY(ini.UpdateFile());
        }
        QString Stored(const char* key) const
        {
            return TIniFile(SettingsOf(w).FileName()).ReadString(QStringLiteral("NWDS"), QLatin1String(key));
        }
        // The started program's lines: argument count, the arguments, the working folder.
        QStringList Started() const
        {
            return QString::fromLocal8Bit(ReadAll(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
    };

private slots:
    // First use: the dialog opens; both browses fill their edits; after OK both keys are stored
    // (Executable first) and NWDS starts with "-vm" and the Java path as two arguments.
    void firstUse()
    {
        TFixture f;
        TDialogDriver driver([&](TfrmNWDSsetup* dlg) {
            Dlg::PushFileName(f.nwds);
            dlg->bbtNWDS->click();
            Dlg::PushFileName(f.java);
            dlg->bbtJava->click();
            Dlg::PushFileName(QString());   // a cancelled browse keeps the edit
            dlg->bbtJava->click();
            dlg->btnOK->click();
        });
        RunNWDS(&f.w, SettingsOf(f.w), true);
        QCOMPARE(driver.Watch.Opened, 1);
        QVERIFY(driver.NWDS.isEmpty() && driver.Java.isEmpty());
        QCOMPARE(f.Stored("Executable"), f.nwds);
        QCOMPARE(f.Stored("Java"), f.java);
        const QByteArray ini = ReadAll(SettingsOf(f.w).FileName());
        QVERIFY(ini.indexOf("Executable=") < ini.indexOf("Java="));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(f.record), 10000);
        QCOMPARE(f.Started(), (QStringList{QStringLiteral("2"), QStringLiteral("-vm"), f.java,
                                           QFileInfo(QFileInfo(f.nwds).path()).canonicalFilePath()}));
    }

    // A stored program that has gone opens the dialog with the stale paths; Cancel keeps
    // everything as it was.
    void staleExecutable()
    {
        TFixture f;
        const QString gone = f.env.root.filePath(QStringLiteral("old/nwds"));
        const QString goneJava = f.env.root.filePath(QStringLiteral("old/java"));
        f.Store(gone, goneJava);
        const QByteArray before = ReadAll(SettingsOf(f.w).FileName());
        TDialogDriver driver([](TfrmNWDSsetup* dlg) { dlg->btnCancel->click(); });
        RunNWDS(&f.w, SettingsOf(f.w), true);
        QCOMPARE(driver.Watch.Opened, 1);
        QCOMPARE(driver.NWDS, gone);
        QCOMPARE(driver.Java, goneJava);
        QCOMPARE(ReadAll(SettingsOf(f.w).FileName()), before);
    }

    // A Java path naming no file: NWDS starts without arguments, the path is written back as it
    // was, and no dialog opens.
    void missingJava()
    {
        TFixture f;
        const QString goneJava = f.env.root.filePath(QStringLiteral("old/java"));
        f.Store(f.nwds, goneJava);
        TDialogDriver driver([](TfrmNWDSsetup* dlg) { dlg->btnCancel->click(); });
        RunNWDS(&f.w, SettingsOf(f.w), true);
        QCOMPARE(driver.Watch.Opened, 0);
        QCOMPARE(f.Stored("Executable"), f.nwds);
        QCOMPARE(f.Stored("Java"), goneJava);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(f.record), 10000);
        QCOMPARE(f.Started().value(0), QStringLiteral("0"));
    }

    // Cancel with no usable program stores nothing; a path typed into the dialog that names no
    // file is not kept either.
    void cancelOrNoFile_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel") << false;
        QTest::newRow("OK with a missing file") << true;
    }
    void cancelOrNoFile()
    {
        QFETCH(bool, ok);
        TFixture f;
        TDialogDriver driver([&](TfrmNWDSsetup* dlg) {
            dlg->ledtNWDS->setText(f.env.root.filePath(QStringLiteral("typo/nwds")));
            dlg->ledtJava->setText(f.java);
            (ok ? dlg->btnOK : dlg->btnCancel)->click();
        });
        RunNWDS(&f.w, SettingsOf(f.w), true);
        QCOMPARE(driver.Watch.Opened, 1);
        QVERIFY(!TIniFile(SettingsOf(f.w).FileName()).SectionExists(QStringLiteral("NWDS")));
    }

    // The menu entry always shows the dialog, prefilled, and stores what it gives; the button
    // with a usable program shows none and starts it.
    void menuShowsDialog()
    {
        TFixture f;
        f.Store(f.nwds, f.java);
        TDialogDriver driver([&](TfrmNWDSsetup* dlg) {
            dlg->ledtJava->clear();
            dlg->btnOK->click();
        });
        Ctl<QAction>(f.w, "mnuNWDSConfiguration")->trigger();
        QCOMPARE(driver.Watch.Opened, 1);
        QCOMPARE(driver.NWDS, f.nwds);
        QCOMPARE(driver.Java, f.java);
        QCOMPARE(f.Stored("Java"), QString());

        Ctl<QPushButton>(f.w, "bbtNWDS")->click();
        QCOMPARE(driver.Watch.Opened, 1);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(f.record), 10000);
        QCOMPARE(f.Started().value(0), QStringLiteral("0"));
    }

    // A start that fails at once says why: a program without the run bit, or one that ends with
    // a non-zero exit code (shown with its last lines). One that runs past the watch is let go
    // without a word, and runs on to its end.
    void startFailsAtOnce_data()
    {
        QTest::addColumn<QByteArray>("script");   // empty: a file without the run bit
        QTest::addColumn<int>("watchMs");
        QTest::addColumn<QStringList>("message");
        QTest::newRow("no run bit") << QByteArray() << 60000
                                    << QStringList{"The operating system denied access to the specified file"};
        QTest::newRow("exit code and last lines")
            << QByteArray("echo 'Loading workspace' ; echo 'Java was started but returned exit code=13' >&2; exit 13") << 60000
            << QStringList{"NWDS ended with exit code 13.", "Loading workspace\nJava was started but returned exit code=13"};
        QTest::newRow("ends well") << QByteArray("exit 0") << 60000 << QStringList();
        QTest::newRow("ends badly after the watch") << QByteArray("sleep 1; : > \"$0.late\"; exit 1") << 200 << QStringList();
    }
    void startFailsAtOnce()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, watchMs);
        QFETCH(QStringList, message);
        TFixture f;
        QFile file(f.nwds);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script + "\n");
        file.close();
        if (script.isEmpty())
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        f.Store(f.nwds, QString());
        const int saved = NWDSWatchMs;
        NWDSWatchMs = watchMs;
        Dlg::TakeShown();
        RunNWDS(&f.w, SettingsOf(f.w), true);
        NWDSWatchMs = saved;
        QTRY_VERIFY_WITH_TIMEOUT(f.w.findChildren<TWatchedRun*>().isEmpty(), 10000);
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        if (message.isEmpty()) {
            QCOMPARE(shown.size(), 0);
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].kind, Dlg::Kind::Error);
            for (const QString& part : std::as_const(message))
                QVERIFY2(shown[0].text.contains(part), qPrintable(shown[0].text));
        }
        if (watchMs < 1000) {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(f.nwds + QStringLiteral(".late")), 10000);
            QCOMPARE(Dlg::TakeShown().size(), 0);
        }
    }
};

QTEST_MAIN(TestNWDS)
#include "tst_nwds.moc"
