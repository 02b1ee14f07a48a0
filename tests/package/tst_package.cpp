// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program: the install tree and the Debian package hold the files where a desktop
// and the file-system hierarchy expect them, the desktop and AppStream validators and lintian
// accept them, and the program started from an unpacked package finds its module, hints, links
// and icon there. CTest builds the install tree and the package first (MakePackage.cmake).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Tests one built .deb in three ways: by its control data and archive listing, by its unpacked
// tree, and by running the program from that tree. initTestCase must succeed first, because it
// fills FDeb, FRoot and FUsr, which the later tests read. ExpectedFiles is the shared reference
// for the unpacked package, the install tree and the archive listing, so a newly installed file is
// added there once. Outside tools and the program itself go through Run, whose exit code and
// captured output the tests judge. The two start-up tests point the program at temporary user and
// common folders, so that its own files land outside the unpacked package.
const QString kAppId = QStringLiteral(TORVALK_APP_ID);
const QString kVersion = QStringLiteral(TORVALK_VERSION);
const QString kMultiarch = QStringLiteral(TORVALK_MULTIARCH);
// Shared by the layout, the icon test and the start-up test. The last joins the sizes in this
// order and compares the text with the program's output, so the ascending order matters.
const QList<int> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// The exit code stays -1 unless the program ended normally, so a test for 0 also fails after a
// timeout or a crash.
struct tyRun {
    int exitCode = -1;
    QString out, err;
};

// Runs a program to its end and blocks meanwhile. One that cannot be started takes the same path
// as one that exceeds timeoutMs: exitCode -1 and a text in err.
tyRun Run(const QString& program, const QStringList& arguments,
          const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    tyRun r;
    if (!p.waitForFinished(timeoutMs)) {
        // After the kill the process is waited for again, so that it is gone before p is
        // destroyed. Whatever it printed until then is not passed on.
        p.kill();
        p.waitForFinished();
        r.err = program + QStringLiteral(" did not finish");
        return r;
    }
    // exitCode() means nothing after a crash, so a crash is turned into -1 here.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a marker instead of an empty array, which keeps it apart
    // from an empty file in a failed comparison. DesktopEntry finds no group in the marker and
    // returns no keys.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The files below prefix, relative to it, with what each is.
QStringList FilesBelow(const QString& prefix)
{
    QStringList files;
    // Hidden and System bring in dot files and broken links, so leftovers of that kind show up in
    // the comparison too. Directories themselves are not listed.
    QDirIterator it(prefix, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(prefix).relativeFilePath(it.next()));
    // The iterator promises no order. Sorting here and in ExpectedFiles lets the two lists be
    // compared directly.
    files.sort();
    return files;
}

// The layout of an installation, relative to its prefix.
QStringList ExpectedFiles()
{
    QStringList files{
        QStringLiteral("bin/torvalk"),
        QStringLiteral("lib/") + kMultiarch + QStringLiteral("/torvalk/libtorvalk_web.so"),
        QStringLiteral("lib/") + kMultiarch + QStringLiteral("/torvalk/libtorvalk_command.so"),
        QStringLiteral("lib/") + kMultiarch + QStringLiteral("/torvalk/torvalk-window"),
        QStringLiteral("lib/") + kMultiarch + QStringLiteral("/torvalk/libtorvalk_net.so"),
        QStringLiteral("share/torvalk/Hints.rtf"),
        QStringLiteral("share/torvalk/URL.ini"),
        QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"),
        QStringLiteral("share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"),
        QStringLiteral("share/icons/hicolor/scalable/apps/") + kAppId + QStringLiteral(".svg"),
        QStringLiteral("share/man/man1/torvalk.1.gz"),
        QStringLiteral("share/doc/torvalk/copyright"),
        QStringLiteral("share/doc/torvalk/changelog.gz"),
    };
    // One arg() call fills both places of %1: size 16 gives share/icons/hicolor/16x16/apps/.
    for (int size : kIconSizes)
        files.append(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + kAppId + QStringLiteral(".png"));
    files.sort();
    return files;
}

// Values of the keys of the [Desktop Entry] group.
QMap<QString, QString> DesktopEntry(const QString& path)
{
    QMap<QString, QString> keys;
    bool inGroup = false;
    const QStringList lines = QString::fromUtf8(ReadBytes(path)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // A line that starts with a bracket opens or closes the wanted group, so keys of later
        // groups are not taken. The header must match exactly, without trailing blanks. A value
        // keeps its own equals signs: "A=b=c" gives key A with value "b=c", and a repeated key
        // keeps its last value.
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inGroup && !line.startsWith(QLatin1Char('#')) && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

}  // namespace

// Qt Test runs initTestCase before the other slots and skips them if it fails. A slot ending in
// _data supplies the rows for the slot of the same name without that ending.
class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void packageName();
    void controlFields();
    void layout_data();
    void layout();
    void packageEntries();
    void icons_data();
    void icons();
    void validators_data();
    void validators();
    void versionsAgree();
    void installedProgramFindsItsFiles();
    void installedProgramOpensAWebTab();

private:
    // Full path of the package file, set in initTestCase.
    QString FDeb;
    QTemporaryDir FRoot;   // the package, unpacked
    QString FUsr;          // FRoot + "/usr"
};

void TestPackage::initTestCase()
{
    QVERIFY(FRoot.isValid());
    const QStringList debs = QDir(QStringLiteral(TORVALK_PACKAGE_DIR)).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // Exactly one package may lie in the folder. With a leftover from an earlier build beside it,
    // the tests could examine the wrong one, and with none, debs.first() below would have nothing
    // to return.
    QVERIFY2(debs.size() == 1, qPrintable(debs.join(QLatin1Char(' '))));
    FDeb = QStringLiteral(TORVALK_PACKAGE_DIR "/") + debs.first();
    // The -x switch extracts the file tree without the control data, which is why layout can
    // demand that usr is the sole entry at the top.
    const tyRun x = Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), FDeb, FRoot.path()});
    QVERIFY2(x.exitCode == 0, qPrintable(x.err));
    FUsr = FRoot.filePath(QStringLiteral("usr"));
}

void TestPackage::packageName()
{
    // The architecture is asked of dpkg rather than fixed, so the test fits the machine that built
    // the package. With version 1.2 on amd64 the expected name is torvalk_1.2_amd64.deb.
    const tyRun arch = Run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    QCOMPARE(arch.exitCode, 0);
    QCOMPARE(QFileInfo(FDeb).fileName(), QStringLiteral("torvalk_%1_%2.deb").arg(kVersion, arch.out.trimmed()));
}

void TestPackage::controlFields()
{
    // With a single field name, dpkg-deb -f prints the bare value without the name. The exit code
    // is not looked at: a field that is absent comes back empty and fails the checks below.
    auto field = [this](const char* name) {
        return Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), FDeb, QLatin1String(name)}).out.trimmed();
    };
    QCOMPARE(field("Package"), QStringLiteral("torvalk"));
    QCOMPARE(field("Version"), kVersion);
    QCOMPARE(field("Recommends"), QStringLiteral("icedtea-netx, xdg-utils"));
    QVERIFY(!field("Maintainer").isEmpty());
    QVERIFY(field("Description").contains(QLatin1Char('\n')));   // a summary and a long description
    // dpkg-shlibdeps read both the program and the module.
    const QStringList depends = field("Depends").split(QStringLiteral(", "));
    // These are beginnings of package names, since an entry goes on with a version condition, as
    // in "libc6 (>= 2.34)", and some distributions add a suffix to the name. The last one stops at
    // its hyphen and leaves the rest of the name open.
    for (const char* library : {"libc6", "libqt6core6", "libqt6widgets6", "libqt6webenginecore6", "libqt6webenginewidgets6",
                                "libqscintilla2-qt6-"}) {
        const bool found = std::any_of(depends.begin(), depends.end(), [library](const QString& d) {
            return d.startsWith(QLatin1String(library));
        });
        QVERIFY2(found, qPrintable(QLatin1String(library) + QStringLiteral(" missing from ") + depends.join(QStringLiteral(", "))));
    }
}

void TestPackage::layout_data()
{
    QTest::addColumn<QString>("prefix");
    // The empty prefix marks the package row. The test puts FUsr in its place and also checks the
    // top of the unpacked tree.
    QTest::newRow("package") << QString();
    QTest::newRow("install tree") << QStringLiteral(TORVALK_INSTALL_DIR);
}

void TestPackage::layout()
{
    QFETCH(QString, prefix);
    if (prefix.isEmpty()) {
        prefix = FUsr;
        // FilesBelow starts at usr and would not notice a folder beside it, so the level above is
        // checked here.
        QCOMPARE(QDir(FRoot.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("usr")});
    }
    QCOMPARE(FilesBelow(prefix), ExpectedFiles());
    // The list comparison looks at names alone; this adds that the program can be run.
    QVERIFY(QFileInfo(prefix + QStringLiteral("/bin/torvalk")).isExecutable());
}

// The package's own list: owners, modes, and nothing but the layout.
void TestPackage::packageEntries()
{
    // Owners are read from the archive because files unpacked by an ordinary user belong to that
    // user, not to root.
    const tyRun list = Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), FDeb});
    QCOMPARE(list.exitCode, 0);
    QStringList files;
    // The columns are mode, owner, size, date, time and path; mode, owner and the path after "./"
    // are captured. The path may not hold blanks and must end the line, so an entry for a symbolic
    // link, which goes on with an arrow and its target, does not match and fails the test. The
    // archive's top folder "./" matches with an empty path.
    const QRegularExpression entry(QStringLiteral("^(\\S+)\\s+(\\S+)\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\./(\\S*)$"));
    for (const QString& line : list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = entry.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        const QString mode = m.captured(1), path = m.captured(3);
        QVERIFY2(m.captured(2) == QStringLiteral("root/root"), qPrintable(line));
        // Directories are done with here, before the check for "usr/", which the top folder with
        // its empty path could not pass.
        if (mode.startsWith(QLatin1Char('d'))) {
            QVERIFY2(mode == QStringLiteral("drwxr-xr-x"), qPrintable(line));
            continue;
        }
        // Two files carry the execute bits. The shared libraries are expected without them, like
        // the data files.
        const bool program = path == QStringLiteral("usr/bin/torvalk") || path.endsWith(QStringLiteral("/torvalk/torvalk-window"));
        QVERIFY2(mode == (program ? QStringLiteral("-rwxr-xr-x") : QStringLiteral("-rw-r--r--")), qPrintable(line));
        QVERIFY2(path.startsWith(QStringLiteral("usr/")), qPrintable(line));
        // Drops "usr/", so that "usr/bin/torvalk" becomes "bin/torvalk", the form ExpectedFiles
        // uses.
        files.append(path.mid(4));
    }
    files.sort();
    QCOMPARE(files, ExpectedFiles());
}

void TestPackage::icons_data()
{
    QTest::addColumn<int>("size");
    for (int size : kIconSizes)
        QTest::addRow("%dx%d", size, size) << size;
}

void TestPackage::icons()
{
    QFETCH(int, size);
    QImageReader png(FUsr + QStringLiteral("/share/icons/hicolor/%1x%1/apps/").arg(size) + kAppId + QStringLiteral(".png"));
    // For a missing or unreadable file the format is empty, so the test stops here before it looks
    // at size and pixels.
    QCOMPARE(png.format(), QByteArray("png"));
    QCOMPARE(png.size(), QSize(size, size));
    const QImage image = png.read();
    // Without an alpha channel each pixel would count as fully opaque, and the corner check below
    // would fail for a less obvious reason.
    QVERIFY(image.hasAlphaChannel());
    // Drawn, not blank: the rounded corners are (nearly) clear, the middle is opaque.
    QVERIFY2(qAlpha(image.pixel(0, 0)) < 32, qPrintable(QString::number(qAlpha(image.pixel(0, 0)))));
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

void TestPackage::validators_data()
{
    // Arguments starting with "usr/" and the word DEB are placeholders that validators() turns
    // into real paths.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("desktop-file-validate")
        << "desktop-file-validate" << QStringList{QStringLiteral("usr/share/applications/") + kAppId + QStringLiteral(".desktop")};
    // The --no-net switch keeps appstreamcli from looking up the addresses named in the metadata,
    // so the result does not depend on a connection.
    QTest::newRow("appstreamcli validate")
        << "appstreamcli"
        << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                       QStringLiteral("usr/share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml")};
    // With --fail-on error, lintian's exit code reports errors alone; a package with mere warnings
    // passes.
    QTest::newRow("lintian") << "lintian" << QStringList{QStringLiteral("--fail-on"), QStringLiteral("error"), QStringLiteral("DEB")};
}

void TestPackage::validators()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // DEB becomes the package's path and "usr/share/..." the same path below FRoot; other
    // arguments, such as "validate", stay as they are.
    for (QString& a : arguments)
        a = a == QStringLiteral("DEB") ? FDeb : a.startsWith(QStringLiteral("usr/")) ? FRoot.filePath(a) : a;
    // Four minutes, twice the default of Run.
    const tyRun r = Run(program, arguments, QProcessEnvironment::systemEnvironment(), 240000);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // For the first two validators the word "error" anywhere in the output fails the test, even
    // with exit code 0. lintian is exempt and is judged by the next check instead.
    QVERIFY2(!r.out.contains(QStringLiteral("error"), Qt::CaseInsensitive) || program == QStringLiteral("lintian"),
             qPrintable(r.out));
    // MultilineOption lets the caret match at the start of each line, not just at the start of the
    // whole output.
    QVERIFY2(!r.out.contains(QRegularExpression(QStringLiteral("^E: "), QRegularExpression::MultilineOption)), qPrintable(r.out));
}

// The version is said in several files; the newest entry of each is the package's.
void TestPackage::versionsAgree()
{
    const QString metainfo = QString::fromUtf8(ReadBytes(FUsr + QStringLiteral("/share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml")));
    // match() stops at the first release element, so the metadata must list the newest release
    // first.
    const QRegularExpressionMatch release = QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(metainfo);
    QVERIFY(release.hasMatch());
    QCOMPARE(release.captured(1), kVersion);
    // The launchable entry must name the installed desktop file, whose name is built from the same
    // kAppId.
    QVERIFY(metainfo.contains(QStringLiteral("<launchable type=\"desktop-id\">") + kAppId + QStringLiteral(".desktop</launchable>")));

    // The -c switch sends the text to standard output and leaves the compressed file in place, so
    // the unpacked tree stays unchanged for the other tests.
    const tyRun changelog = Run(QStringLiteral("gzip"), {QStringLiteral("-dc"), FUsr + QStringLiteral("/share/doc/torvalk/changelog.gz")});
    QCOMPARE(changelog.exitCode, 0);
    // The closing parenthesis and the blank belong to the match: for version 1.2, an entry
    // "torvalk (1.20) " does not pass.
    QVERIFY2(changelog.out.startsWith(QStringLiteral("torvalk (") + kVersion + QStringLiteral(") ")), qPrintable(changelog.out));

    const tyRun man = Run(QStringLiteral("gzip"), {QStringLiteral("-dc"), FUsr + QStringLiteral("/share/man/man1/torvalk.1.gz")});
    QCOMPARE(man.exitCode, 0);
    // The quotation marks round name and version do the same for the manual page, so 1.2 is not
    // found within 1.20.
    QVERIFY2(man.out.contains(QStringLiteral("\"Torvalk ") + kVersion + QLatin1Char('"')), qPrintable(man.out.left(300)));
}

// Started from the unpacked package, the program finds everything below the package's root and
// writes nothing there.
void TestPackage::installedProgramFindsItsFiles()
{
    QTemporaryDir home;
    // The trailing slashes matter here, since file names are appended directly, as in common +
    // "Javaws.lst".
    const QString user = home.filePath(QStringLiteral("user/")), common = home.filePath(QStringLiteral("common/"));
    QVERIFY(QDir().mkpath(user) && QDir().mkpath(common));
    QFile javaws(common + QStringLiteral("Javaws.lst"));   // no disk search at start-up
    QVERIFY(javaws.open(QIODevice::WriteOnly));
    javaws.close();
    // Taken before the program starts and compared after it ends, so that a file the program adds
    // to or removes from the package's tree is noticed.
    const QStringList before = FilesBelow(FRoot.path());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVALK_USER_DIR"), user);
    env.insert(QStringLiteral("TORVALK_COMMON_DIR"), common);
    // With this variable set, the program is expected to print what it found and exit with 0 by
    // itself, within the default time of Run.
    env.insert(QStringLiteral("TORVALK_CHECK_FILES"), QStringLiteral("1"));
    const tyRun r = Run(FUsr + QStringLiteral("/bin/torvalk"), {}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));

    QStringList icon;
    for (int size : kIconSizes)
        icon.append(QString::number(size));
    // The expected window class comes from the installed desktop file, so the test fails if that
    // file and the program disagree.
    const QString desktopClass = DesktopEntry(FUsr + QStringLiteral("/share/applications/") + kAppId + QStringLiteral(".desktop"))
                                     .value(QStringLiteral("StartupWMClass"));
    // Without this check, a desktop file lacking the key would agree with a program that reports
    // an empty class.
    QVERIFY(!desktopClass.isEmpty());
    // The output is compared as a whole list: the order counts, and an additional line on standard
    // output fails the test as well.
    const QStringList expected{
        QStringLiteral("hints: ") + FUsr + QStringLiteral("/share/torvalk/Hints.rtf found"),
        QStringLiteral("links: ") + FUsr + QStringLiteral("/share/torvalk/URL.ini found"),
        QStringLiteral("module: ") + FUsr + QStringLiteral("/lib/") + kMultiarch + QStringLiteral("/torvalk/libtorvalk_web.so loaded"),
        QStringLiteral("network: loaded"),
        QStringLiteral("icon: ") + icon.join(QLatin1Char(' ')),
        QStringLiteral("class: ") + desktopClass,
        QStringLiteral("desktop file: ") + kAppId,
        // The window program, started by the program, goes by the program's file.
        QStringLiteral("settings: ") + user + QStringLiteral("torvalk.ini"),
        QStringLiteral("program: ") + FUsr + QStringLiteral("/bin/torvalk"),
    };
    QCOMPARE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    // The user's links are a copy of the installed defaults; nothing was written beside them.
    QCOMPARE(ReadBytes(user + QStringLiteral("URL.ini")), ReadBytes(FUsr + QStringLiteral("/share/torvalk/URL.ini")));
    // Compares the names of the files, not their contents.
    QCOMPARE(FilesBelow(FRoot.path()), before);
}

// The web engine starts from the package's module. Run as root without a sandbox switch of the
// user's, the program switches the sandbox off itself and says so once; the engine's start-up
// messages stay off.
void TestPackage::installedProgramOpensAWebTab()
{
    QTemporaryDir home;
    const QString user = home.filePath(QStringLiteral("user/")), common = home.filePath(QStringLiteral("common/"));
    QVERIFY(QDir().mkpath(user) && QDir().mkpath(common));
    QFile javaws(common + QStringLiteral("Javaws.lst"));
    QVERIFY(javaws.open(QIODevice::WriteOnly));
    javaws.close();
    QFile page(home.filePath(QStringLiteral("page.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    // The title is what the test later looks for in the output, as proof that the page was really
    // loaded.
    page.write("<html><head><title>Installed</title></head><body>installed</body></html>");
    page.close();

    const bool root = geteuid() == 0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORVALK_USER_DIR"), user);
    env.insert(QStringLiteral("TORVALK_COMMON_DIR"), common);
    env.insert(QStringLiteral("TORVALK_CHECK_WEB_TAB"), QUrl::fromLocalFile(page.fileName()).toString());
    // Logging rules of the caller's environment could turn the engine's messages on or off. With
    // both variables gone, the checks on r.err below see what the program itself arranges.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.remove(QStringLiteral("QT_LOGGING_CONF"));
    // Just for root is the caller's sandbox setting removed, so that the program has to act on its
    // own. The flags are replaced whole, which also drops a sandbox switch the caller may have put
    // there. For another user both variables stay as inherited.
    if (root) {
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                   QStringLiteral("--disable-gpu --disable-background-networking --disable-component-update"));
    }
    const tyRun r = Run(FUsr + QStringLiteral("/bin/torvalk"), {}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // The line breaks on both sides demand a line of exactly this text, with at least one line
    // break before it in the output.
    QVERIFY2(r.out.contains(QStringLiteral("\ntitle: Installed\n")), qPrintable(r.out + r.err));
    // The two texts are looked for separately, so whatever else the program prints between them
    // does not matter.
    QVERIFY2(r.out.contains(QStringLiteral("mapped after tab: ")) && r.out.contains(QStringLiteral("libQt6WebEngineCore")),
             qPrintable(r.out));

    // Keeps the error lines that name the variable: one is expected for root and none for another
    // user.
    const QStringList notices = r.err.split(QLatin1Char('\n')).filter(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    // Must come before notices.first(), because a failed QCOMPARE leaves the test and first()
    // needs a list that is not empty.
    QCOMPARE(notices.size(), root ? 1 : 0);
    if (root)
        QVERIFY2(notices.first().startsWith(QStringLiteral("torvalk: running as root")), qPrintable(notices.first()));
    QVERIFY2(!r.err.contains(QStringLiteral("qt.webenginecontext")), qPrintable(r.err));
    QVERIFY2(!r.err.contains(QStringLiteral("Sandboxing disabled")), qPrintable(r.err));
}

// Needs no display for the test itself; reading the icons with QImageReader works without a GUI
// application. The moc file is included below because a class with Q_OBJECT is defined in this
// source file.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
