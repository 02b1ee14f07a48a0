// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs (real scripts in a temporary folder), opening targets and the link check.
#include "gui/uDialogs.h"
#include "gui/uShell.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// QVERIFY returns from this helper only, so a failed write marks the test as failed but the caller
// carries on. The file is closed before anything runs it, because Linux refuses to execute a file
// that is still open for writing.
void WriteFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QVERIFY(f.setPermissions(permissions));
}

// The two sets differ only in the owner's execute bit, so a refusal of plain.sh can come from
// nothing else.
const QFileDevice::Permissions kRunnable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const QFileDevice::Permissions kNotRunnable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

// Results follow the old Windows convention: above 32 is success, 32 or less is an error code. The
// run tests start real scripts, while the open tests mostly replace the desktop with a hook that
// records URLs, and read messages from Dlg's test mode instead of showing windows. The hook, the
// dialog record and the environment are shared by the whole process, so each test that changes
// them sets them up afresh and puts the hook and environment back.
class TestShell : public QObject {
    Q_OBJECT

private slots:
    void runPassesArgumentsUnparsed();
    void runFailures_data();
    void runFailures();
    void openReportsFailures_data();
    void openReportsFailures();
    void openFindsNoProgram_data();
    void openFindsNoProgram();
    void openQuietShowsNothing();
    void validLinks_data();
    void validLinks();
};

void TestShell::runPassesArgumentsUnparsed()
{
    QTemporaryDir tmp;
    const QString script = tmp.filePath(QStringLiteral("javaws"));
    const QString out = tmp.filePath(QStringLiteral("out.txt"));
    // Writes its working folder and each argument on a line of its own, then renames the result
    // into place so that the test never reads a half-written file.
    WriteFile(script, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
                      "mv \"$0.tmp\" \"" + out.toLocal8Bit() + "\"\n", kRunnable);
    // The blank in the folder's name checks that the working folder, too, arrives as one piece.
    const QString folder = tmp.filePath(QStringLiteral("work dir"));
    QDir().mkpath(folder);
    // Each argument would change if a shell or a command-line parser saw it: quotes would vanish,
    // $(...) would run, the semicolon would split the command and the empty string would be lost.
    const QStringList args{QStringLiteral("\"/tmp/my file.jnlp\""), QStringLiteral("$(touch pwned)"),
                           QStringLiteral("a;b"), QString()};

    QVERIFY(ShellRun(script, args, folder) > 32);
    // ShellRun does not wait for the script to end, so the test polls until the renamed file
    // appears.
    QTRY_VERIFY(QFileInfo::exists(out));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // Five lines are one for the folder and four for the arguments, the last of them empty. The
    // newline at the end yields one more empty piece, which mid(0, 5) cuts off. The canonical path
    // allows for a temporary folder reached through a symbolic link.
    QCOMPARE(lines.mid(0, 5), QStringList{QFileInfo(folder).canonicalFilePath()} + args);
    // Had the substitution been run, touch would have made the file in the script's working
    // folder.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/pwned")));
}

void TestShell::runFailures_data()
{
    QTest::addColumn<QString>("program");   // in the temporary folder; "/name": looked up in PATH
    QTest::addColumn<QString>("folder");    // in the temporary folder; empty: none
    QTest::addColumn<int>("code");

    QTest::newRow("runs with no folder") << "ok.sh" << "" << ShellOk;
    // The slash is only a marker that runFailures strips, so the program asked for is plain
    // "true".
    QTest::newRow("found in PATH") << "/true" << "" << ShellOk;
    QTest::newRow("missing program") << "absent.sh" << "" << ShellFileNotFound;
    // The program is what is missing; "path not found" is kept for the working folder.
    QTest::newRow("program in a missing folder") << "nodir/ok.sh" << "" << ShellFileNotFound;
    QTest::newRow("not in PATH") << "/torvalk-no-such-program" << "" << ShellFileNotFound;
    // The program exists here, so the code can only be about the working folder.
    QTest::newRow("missing working folder") << "ok.sh" << "nodir" << ShellPathNotFound;
    QTest::newRow("no run bit") << "plain.sh" << "" << ShellAccessDenied;
    QTest::newRow("a folder as program") << "sub" << "" << ShellAccessDenied;
    // The file has its run bit, so permission is not the obstacle; the system cannot tell how to
    // execute its contents.
    QTest::newRow("not a program format") << "garbage" << "" << ShellBadFormat;
}

void TestShell::runFailures()
{
    QFETCH(QString, program);
    QFETCH(QString, folder);
    QFETCH(int, code);
    QTemporaryDir tmp;
    WriteFile(tmp.filePath(QStringLiteral("ok.sh")), "#!/bin/sh\nexit 0\n", kRunnable);
    WriteFile(tmp.filePath(QStringLiteral("plain.sh")), "#!/bin/sh\nexit 0\n", kNotRunnable);
    WriteFile(tmp.filePath(QStringLiteral("garbage")), QByteArray("\x01\x02\x03 not a program\n"), kRunnable);
    QDir().mkpath(tmp.filePath(QStringLiteral("sub")));
    // A bare name such as "true" has no folder and is searched for in PATH; other rows become full
    // paths in the temporary folder.
    const QString path = program.startsWith(QLatin1Char('/')) ? program.mid(1) : tmp.filePath(program);
    QCOMPARE(ShellRun(path, {}, folder.isEmpty() ? QString() : tmp.filePath(folder)), code);
}

void TestShell::openReportsFailures_data()
{
    QTest::addColumn<QString>("target");       // "%T" stands for the temporary folder
    QTest::addColumn<bool>("desktopAnswers");
    QTest::addColumn<QString>("message");       // empty: success, nothing shown
    QTest::addColumn<QString>("openedUrl");

    QTest::newRow("existing folder") << "%T/" << true << "" << "file://%T/";
    QTest::newRow("web link") << "http://sld.example:50000/sld" << true << "" << "http://sld.example:50000/sld";
    // An empty URL column means that the desktop must not be asked at all when the target is
    // missing.
    QTest::newRow("missing file") << "%T/none.txt" << true << "Error: The specified file was not found" << "";
    QTest::newRow("missing folder") << "%T/none/" << true << "Error: The specified path was not found." << "";
    // The missing parent decides the message: the same kind of file name in an existing folder
    // gives "file was not found" in the row for none.txt.
    QTest::newRow("file in missing folder") << "%T/none/a.txt" << true << "Error: The specified path was not found." << "";
}

void TestShell::openReportsFailures()
{
    QFETCH(QString, target);
    QFETCH(bool, desktopAnswers);
    QFETCH(QString, message);
    QFETCH(QString, openedUrl);
    QTemporaryDir tmp;
    // Resolving links first keeps the path put into the target identical to the one expected in
    // the opened URL.
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    target.replace(QStringLiteral("%T"), root);
    openedUrl.replace(QStringLiteral("%T"), root);

    QList<QUrl> opened;
    SetShellOpenHook([&](const QUrl& url) { opened.append(url); return desktopAnswers; });
    Dlg::SetTestMode(true);
    Dlg::ClearShown();
    const int result = ShellOpen(nullptr, target);
    // The hook holds references to locals of this function. It is removed before the first check,
    // since a failing check returns at once and would leave it pointing at dead variables.
    SetShellOpenHook({});

    const QList<Dlg::Shown> shown = Dlg::TakeShown();
    if (message.isEmpty()) {
        QVERIFY(result > 32);
        QVERIFY(shown.isEmpty());
    } else {
        QVERIFY(result <= 32);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("VirirerUvu"));
        QCOMPARE(shown[0].text, message);
    }
    // The count is compared before opened[0] is read, so a missing call ends the test here instead
    // of indexing an empty list.
    QCOMPARE(opened.size(), openedUrl.isEmpty() ? 0 : 1);
    if (!openedUrl.isEmpty())
        QCOMPARE(opened[0].toString(QUrl::StripTrailingSlash), QUrl(openedUrl).toString(QUrl::StripTrailingSlash));
}

// The desktop opens nothing: the text names the target and, when xdg-open is missing, says so
// and which package brings it. Without xdg-open the real desktop services are used; they fail
// on every platform plugin then (offscreen fails always).
void TestShell::openFindsNoProgram_data()
{
    QTest::addColumn<QString>("target");   // "%T" stands for the temporary folder
    QTest::addColumn<bool>("opener");      // a stand-in xdg-open in PATH
    QTest::addColumn<QString>("message");

    // %1 is filled in when the rows are built, but a %T inside it stays until openFindsNoProgram
    // knows the temporary folder.
    const QString missing = QStringLiteral("Unable to open %1: there is no program on this computer to open links, "
                                           "files and folders (xdg-open). Install the package xdg-utils.");
    QTest::newRow("folder, no xdg-open") << "%T/" << false << missing.arg(QStringLiteral("%T/"));
    QTest::newRow("web link, no xdg-open") << "http://sld.example:50000/sld" << false
                                           << missing.arg(QStringLiteral("http://sld.example:50000/sld"));
    QTest::newRow("desktop refuses, xdg-open there") << "%T/" << true
                                                     << "Unable to open %T/: the desktop has no program for it.";
}

void TestShell::openFindsNoProgram()
{
    QFETCH(QString, target);
    QFETCH(bool, opener);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    target.replace(QStringLiteral("%T"), root);
    message.replace(QStringLiteral("%T"), root);
    const QString bin = root + QStringLiteral("/bin");
    QDir().mkpath(bin);
    if (opener)
        WriteFile(bin + QStringLiteral("/xdg-open"), "#!/bin/sh\nexit 0\n", kRunnable);

    // Both values are saved because the changes below affect the whole process, including programs
    // that later tests look up in PATH.
    const QByteArray path = qgetenv("PATH"), browser = qgetenv("BROWSER");
    qputenv("PATH", QFile::encodeName(bin));
    // Qt can fall back on BROWSER to open a link, which would start a real browser during the
    // test.
    qunsetenv("BROWSER");
    QList<QUrl> opened;
    if (opener)   // the offscreen platform opens nothing even with xdg-open: the desktop refuses
        SetShellOpenHook([&](const QUrl& url) { opened.append(url); return false; });
    Dlg::SetTestMode(true);
    Dlg::ClearShown();
    const int result = ShellOpen(nullptr, target);
    SetShellOpenHook({});
    // Restored before the checks, as a failing one leaves the function and the tests after it
    // would run with the reduced PATH.
    qputenv("PATH", path);
    if (!browser.isEmpty())
        qputenv("BROWSER", browser);

    QVERIFY(result <= 32);
    const QList<Dlg::Shown> shown = Dlg::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("VirirerUvu"));
    QCOMPARE(shown[0].text, message);
    QCOMPARE(opened.size(), opener ? 1 : 0);
}

void TestShell::openQuietShowsNothing()
{
    QList<QUrl> opened;
    // Refusing every URL makes the first call below fail at the desktop; the second fails earlier,
    // on a file that does not exist.
    SetShellOpenHook([&](const QUrl& url) { opened.append(url); return false; });
    Dlg::SetTestMode(true);
    Dlg::ClearShown();
    ShellOpenQuiet(nullptr, QStringLiteral("https://donate.example/"));
    ShellOpenQuiet(nullptr, QStringLiteral("/no/such/file"));
    SetShellOpenHook({});
    // Only the web address reached the hook, so the missing file was turned away before the
    // desktop was asked.
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://donate.example/"))});
    QVERIFY(Dlg::TakeShown().isEmpty());
    QCOMPARE(ShellErrorText(0), QStringLiteral("Error: The operating system is out of memory or resources."));
    QCOMPARE(ShellErrorText(11), QStringLiteral("Error: The .exe file is invalid (non-Win32 .exe or error in .exe image)."));
}

void TestShell::validLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("http with port and path") << "http://pihost:50000/dir/start/index.jsp" << true;
    QTest::newRow("https with query") << "https://help.example.com/doc?q=a%20b&x=1" << true;
    QTest::newRow("ftp") << "ftp://files.example.com/pub" << true;
    QTest::newRow("mailto without host") << "mailto:ann@example.com" << true;
    QTest::newRow("file url") << "file:///opt/doc/index.html" << true;
    QTest::newRow("upper-case scheme") << "HTTP://PIHOST/" << true;
    QTest::newRow("no scheme") << "www.example.com" << false;
    QTest::newRow("http without host") << "http://" << false;
    QTest::newRow("https with path only") << "https:/path" << false;
    QTest::newRow("blank inside") << "http://host/a b" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("plain words") << "not a link" << false;
    // A port has to fit in 16 bits, so 65535 is the highest possible.
    QTest::newRow("bad port") << "http://host:99999999/" << false;
}

void TestShell::validLinks()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidLink(text), valid);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
