// SPDX-License-Identifier: GPL-3.0-or-later
// The Web and Hints pages of the main window, and the link editor.
#include "FrameParts.h"
#include "ModalDialog.h"
#include "TestFiles.h"
#include "TestEnv.h"
#include "model/WebList.h"
#include "links/uEditURL.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

// Reduces links to their titles so that a page's links, a file's links and the shown rows can be
// compared as plain string lists.
QStringList Titles(const QVector<tyURL>& links)
{
    QStringList t;
    for (const tyURL& u : links)
        t << u.UrlTitle;
    return t;
}

// Reads what the list widget really shows, which may differ from the page's links until
// FillWebList has run.
QStringList Lines(const QListWidget* list)
{
    QStringList t;
    for (int i = 0; i < list->count(); ++i)
        t << list->item(i)->text();
    return t;
}

// The sum of the picture's alpha values.
qint64 Opacity(const QImage& image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

// Gives the window's link page these links, as read from the user's file.
void SetLinks(const TfrmMain& w, const QVector<tyURL>& links)
{
    // Goes through the file and not straight into the page, so the links take the path they take
    // at a normal start. The visible list is not refilled here; tests that look at it call
    // FillWebList afterwards.
    QVERIFY(SaveWebFile(w.Folders().Web_user_file, links));
    Component<TWebLinksPage>(w)->ReadWebList();
    // The validity flag has to come out of the round trip as Links set it, false for the link at
    // index 1.
    for (int i = 0; i < links.size(); ++i)
        QCOMPARE(Component<TWebLinksPage>(w)->Links().at(i).UrlOK, links.at(i).UrlOK);
}

// n links "L0", "L1", ...; the second has a URL without host, so it is no valid link.
QVector<tyURL> Links(int n)
{
    QVector<tyURL> links;
    for (int i = 0; i < n; ++i) {
        // The three slashes leave the host part empty. Links(1) therefore holds one valid link,
        // and lists of two or more hold exactly one invalid one.
        const QString url = i == 1 ? QStringLiteral("http:///nohost") : QStringLiteral("http://h%1.example/").arg(i);
        links.append({QStringLiteral("L%1").arg(i), url, i != 1});
    }
    return links;
}

}  // namespace

// Each test that needs the main window builds a fresh TTestEnv first and then the window on its
// exeDir, so no files or links carry over. Controls are reached by object name and driven with
// real clicks. Dialogs are answered or recorded through Dlg, and addresses that would go to the
// browser are collected in env.opened, so a test can state exactly what the user would have seen.
class TestWebPage : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so that the dialog counts below start
    // from zero.
    void init() { Dlg::ClearShown(); }

    // Building the window is all it takes: the constructor writes the shared defaults, copies them
    // byte for byte to the user's file and loads them, without showing a dialog.
    void firstStartWritesDefaultsAndCopies()
    {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        QVERIFY(QFile::exists(w.Folders().Web_common_file));
        QCOMPARE(w.Folders().Web_common_file, env.exeDir + QStringLiteral("URL.ini"));
        const QByteArray shared = ReadAll(w.Folders().Web_common_file);
        QVERIFY(!shared.isEmpty());
        QCOMPARE(ReadAll(w.Folders().Web_user_file), shared);
        QCOMPARE(Titles(Component<TWebLinksPage>(w)->Links()), Titles(DefaultWebLinks()));
        Component<TWebLinksPage>(w)->FillWebList();
        QCOMPARE(Lines(Ctl<QListWidget>(w, "lbxWeb")), Titles(DefaultWebLinks()));
        QVERIFY(Dlg::TakeShown().isEmpty());
    }

    void existingUserFileIsKept()
    {
        TTestEnv env;
        const QByteArray mine("[Web]\r\nNb=1\r\nUrlTitle1=Mine\r\nUrlLink1=https://mine.example/\r\n");
        // Must be written before the window exists, because the constructor already reads the
        // user's file and would otherwise put the defaults there.
        QVERIFY(WriteAll(env.userDir + QStringLiteral("URL.ini"), mine));
        TfrmMain w(nullptr, env.exeDir);
        QVERIFY(QFile::exists(w.Folders().Web_common_file));   // the shared defaults are written all the same
        QCOMPARE(ReadAll(w.Folders().Web_user_file), mine);
        QCOMPARE(Titles(Component<TWebLinksPage>(w)->Links()), QStringList{QStringLiteral("Mine")});
    }

    void buttonStates_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        // One digit per button in this order, 1 for enabled. "110111" is the first of three rows:
        // everything but Up.
        QTest::addColumn<QString>("enabled");   // Add Edit Up Down Delete Follow
        // With no row selected, Add is the one button that makes sense, whether the list is empty
        // or not.
        QTest::newRow("empty list") << 0 << -1 << "100000";
        QTest::newRow("nothing selected") << 3 << -1 << "100000";
        QTest::newRow("first") << 3 << 0 << "110111";
        // Moving, editing and deleting stay possible for an invalid link; following it does not.
        QTest::newRow("middle, invalid URL") << 3 << 1 << "111110";
        QTest::newRow("last") << 3 << 2 << "111011";
        QTest::newRow("single") << 1 << 0 << "110011";
    }
    void buttonStates()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(QString, enabled);
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        SetLinks(w, Links(count));
        Component<TWebLinksPage>(w)->FillWebList();
        // The value -1 leaves the list as FillWebList left it, with nothing selected.
        if (selected >= 0)
            Ctl<QListWidget>(w, "lbxWeb")->setCurrentRow(selected);
        // The order must match the digits of the "enabled" column.
        const QPushButton* buttons[] = {Ctl<QPushButton>(w, "bbtWebAdd"), Ctl<QPushButton>(w, "bbtWebEdit"), Ctl<QPushButton>(w, "bbtWebUp"), Ctl<QPushButton>(w, "bbtWebDown"), Ctl<QPushButton>(w, "bbtWebDelete"),
                                        Ctl<QPushButton>(w, "bbtWebGoToURL")};
        QString got;
        for (const QPushButton* b : buttons)
            got += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, enabled);
        // the refill always ends with no selection
        Component<TWebLinksPage>(w)->FillWebList();
        QCOMPARE(Ctl<QListWidget>(w, "lbxWeb")->selectedItems().size(), 0);
        QVERIFY(!Ctl<QPushButton>(w, "bbtWebEdit")->isEnabled());
    }

    void deleteAsksFirst()
    {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        SetLinks(w, Links(5));
        QVERIFY(Component<TWebLinksPage>(w)->SaveWebList());
        Component<TWebLinksPage>(w)->FillWebList();
        Ctl<QListWidget>(w, "lbxWeb")->setCurrentRow(2);

        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        Dlg::PushAnswer(QMessageBox::No);
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtWebDelete"), Qt::LeftButton);
        QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, Dlg::Kind::Confirmation);
        QCOMPARE(shown.first().text, QStringLiteral("Remove the link \"L2\" ?"));
        // After No, neither the links in memory nor those in the file may have changed.
        QCOMPARE(Component<TWebLinksPage>(w)->Links().size(), qsizetype(5));
        QCOMPARE(ReadWebFile(w.Folders().Web_user_file).size(), qsizetype(5));

        // No row is selected again here: the second click works on row 2 because the refused
        // deletion kept the selection.
        Dlg::PushAnswer(QMessageBox::Yes);
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtWebDelete"), Qt::LeftButton);
        QCOMPARE(Dlg::TakeShown().size(), 1);
        QCOMPARE(Titles(Component<TWebLinksPage>(w)->Links()), (QStringList{"L0", "L1", "L3", "L4"}));
        QCOMPARE(Lines(Ctl<QListWidget>(w, "lbxWeb")), Titles(Component<TWebLinksPage>(w)->Links()));
        QCOMPARE(Ctl<QListWidget>(w, "lbxWeb")->selectedItems().size(), 0);
        QCOMPARE(Titles(ReadWebFile(w.Folders().Web_user_file)), Titles(Component<TWebLinksPage>(w)->Links()));
        // Saving four links over five leaves the old fifth entry in the file: UrlTitle4 is now L4
        // and UrlTitle5 still says L4. ReadWebFile returned four links just above, so such a
        // leftover is not read back.
        const TIniFile ini(w.Folders().Web_user_file);
        QCOMPARE(ini.ReadString(QStringLiteral("Web"), QStringLiteral("UrlTitle5")), QStringLiteral("L4"));
    }

    // Follows L0 through the list: down to row 1, down to row 2, and up again to row 1. The
    // selection must travel with the link, otherwise a second click would move a different one.
    void moveKeepsSelection()
    {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        SetLinks(w, Links(3));
        Component<TWebLinksPage>(w)->FillWebList();
        Ctl<QListWidget>(w, "lbxWeb")->setCurrentRow(0);
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtWebDown"), Qt::LeftButton);
        QCOMPARE(Titles(Component<TWebLinksPage>(w)->Links()), (QStringList{"L1", "L0", "L2"}));
        QCOMPARE(Ctl<QListWidget>(w, "lbxWeb")->currentRow(), 1);
        // The buttons are updated with the move: away from the top row Up becomes available, and
        // in the last row Down goes off.
        QVERIFY(Ctl<QPushButton>(w, "bbtWebUp")->isEnabled());
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtWebDown"), Qt::LeftButton);
        QCOMPARE(Ctl<QListWidget>(w, "lbxWeb")->currentRow(), 2);
        QVERIFY(!Ctl<QPushButton>(w, "bbtWebDown")->isEnabled());
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtWebUp"), Qt::LeftButton);
        QCOMPARE(Titles(Component<TWebLinksPage>(w)->Links()), (QStringList{"L1", "L0", "L2"}));
        QCOMPARE(Ctl<QListWidget>(w, "lbxWeb")->currentRow(), 1);
        // No test step saves; each move has to write the file by itself.
        QCOMPARE(Titles(ReadWebFile(w.Folders().Web_user_file)), Titles(Component<TWebLinksPage>(w)->Links()));
    }

    void addAndEditThroughEditor()
    {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        SetLinks(w, Links(2));
        Component<TWebLinksPage>(w)->FillWebList();

        // The handler is set up before the click, since the click does not return until the modal
        // editor is closed.
        WhenModal<TfrmEditURL>([](TfrmEditURL* dlg) {
            dlg->ledtTitle->setText(QStringLiteral("New"));
            dlg->ledtURL->setText(QStringLiteral("https://new.example/path"));
            QTest::mouseClick(dlg->bbtOk, Qt::LeftButton);
        });
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtWebAdd"), Qt::LeftButton);
        QCOMPARE(Component<TWebLinksPage>(w)->Links().size(), qsizetype(3));
        QCOMPARE(Component<TWebLinksPage>(w)->Links().last().UrlLink, QStringLiteral("https://new.example/path"));
        QVERIFY(Component<TWebLinksPage>(w)->Links().last().UrlOK);
        QCOMPARE(Lines(Ctl<QListWidget>(w, "lbxWeb")).last(), QStringLiteral("New"));
        // Adding leaves no row selected, while editing below keeps its row.
        QCOMPARE(Ctl<QListWidget>(w, "lbxWeb")->selectedItems().size(), 0);
        // kept in the per-user file at once, as the next start reads it
        QCOMPARE(Titles(ReadWebFile(w.Folders().Web_user_file)), Titles(Component<TWebLinksPage>(w)->Links()));
        // Compares the complete link, so address and validity must survive the file as well as the
        // title.
        QCOMPARE(ReadWebFile(w.Folders().Web_user_file).last(), Component<TWebLinksPage>(w)->Links().last());

        // Row 1 holds the link without host. The editor must open with its title, L1, and only the
        // address is changed.
        Ctl<QListWidget>(w, "lbxWeb")->setCurrentRow(1);
        QString shownTitle;
        WhenModal<TfrmEditURL>([&shownTitle](TfrmEditURL* dlg) {
            shownTitle = dlg->ledtTitle->text();
            dlg->ledtURL->setText(QString());   // an empty link can be confirmed
            QTest::mouseClick(dlg->bbtOk, Qt::LeftButton);
        });
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtWebEdit"), Qt::LeftButton);
        QCOMPARE(shownTitle, QStringLiteral("L1"));
        QCOMPARE(Component<TWebLinksPage>(w)->Links().at(1).UrlLink, QString());
        // An empty address is accepted by the editor but does not count as a valid link, so Follow
        // stays disabled.
        QVERIFY(!Component<TWebLinksPage>(w)->Links().at(1).UrlOK);
        QCOMPARE(Ctl<QListWidget>(w, "lbxWeb")->currentRow(), 1);
        QVERIFY(!Ctl<QPushButton>(w, "bbtWebGoToURL")->isEnabled());

        WhenModal<TfrmEditURL>([](TfrmEditURL* dlg) {
            dlg->ledtTitle->setText(QStringLiteral("Discarded"));
            QTest::mouseClick(dlg->bbtCancel, Qt::LeftButton);
        });
        // The bytes are taken before the cancelled edit; comparing them afterwards shows that
        // Cancel leaves the file untouched as well as the links.
        const QByteArray before = ReadAll(w.Folders().Web_user_file);
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtWebEdit"), Qt::LeftButton);
        QCOMPARE(Component<TWebLinksPage>(w)->Links().at(1).UrlTitle, QStringLiteral("L1"));
        QCOMPARE(ReadAll(w.Folders().Web_user_file), before);
    }

    void failedSaveKeepsChangeInMemory()
    {
        TTestEnv env;
        // The page on its own, with a user file that cannot be written once read.
        const QString folder = env.userDir + QStringLiteral("links/");
        const QString userFile = folder + QStringLiteral("URL.ini");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(SaveWebFile(userFile, Links(2)));
        TWebLinksPage page(nullptr, env.exeDir + QStringLiteral("URL.ini"), userFile);
        page.ReadWebList();
        // The links are already in memory at this point. Removing the folder and putting a plain
        // file under its name makes every later save fail, since the folder cannot be created
        // again either.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(WriteAll(env.userDir + QStringLiteral("links"), "a file where a folder should be"));
        page.FillWebList();
        // Throws away what was recorded so far, so that the single dialog counted below is the one
        // from the failed save.
        Dlg::TakeShown();
        WhenModal<TfrmEditURL>([](TfrmEditURL* dlg) {
            dlg->ledtTitle->setText(QStringLiteral("Kept"));
            QTest::mouseClick(dlg->bbtOk, Qt::LeftButton);
        });
        QTest::mouseClick(Ctl<QPushButton>(page, "bbtWebAdd"), Qt::LeftButton);
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, Dlg::Kind::Error);
        QCOMPARE(shown.first().text, QStringLiteral("Unable to write to %1").arg(userFile));
        // The new link stays in the page and in the visible list although it could not be written,
        // so the user's input is not lost.
        QCOMPARE(Titles(page.Links()).last(), QStringLiteral("Kept"));
        QCOMPARE(Lines(Ctl<QListWidget>(page, "lbxWeb")).last(), QStringLiteral("Kept"));
    }

    void followTheLink()
    {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        w.resize(900, 600);
        w.show();
        // The page has to be laid out on screen, because the double clicks below aim at the
        // position of a row.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ShowTabSheet(Component<TWebLinksPage>(w));
        SetLinks(w, Links(3));
        Component<TWebLinksPage>(w)->FillWebList();

        Ctl<QListWidget>(w, "lbxWeb")->setCurrentRow(2);
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtWebGoToURL"), Qt::LeftButton);
        QCOMPARE(env.opened, QList<QUrl>{QUrl(QStringLiteral("http://h2.example/"))});

        // a double click (press, release, double-click) follows a valid link, and not an invalid one
        auto doubleClick = [&w](int row) {
            // visualItemRect gives viewport coordinates, which is why the events are sent to the
            // viewport and not to the list widget.
            const QPoint at = Ctl<QListWidget>(w, "lbxWeb")->visualItemRect(Ctl<QListWidget>(w, "lbxWeb")->item(row)).center();
            QTest::mouseClick(Ctl<QListWidget>(w, "lbxWeb")->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(Ctl<QListWidget>(w, "lbxWeb")->viewport(), Qt::LeftButton, {}, at);
        };
        env.opened.clear();
        // Row 1 is the link without host: it is selected by the click, but nothing is opened.
        doubleClick(1);
        QCOMPARE(Ctl<QListWidget>(w, "lbxWeb")->currentRow(), 1);
        QVERIFY(env.opened.isEmpty());
        doubleClick(0);
        QCOMPARE(Ctl<QListWidget>(w, "lbxWeb")->currentRow(), 0);
        // Exactly one address is expected, so the single click that precedes the double click must
        // not open the link too.
        QCOMPARE(env.opened, QList<QUrl>{QUrl(QStringLiteral("http://h0.example/"))});

        QTest::mouseClick(Ctl<QPushButton>(w, "bbtCloseWeb"), Qt::LeftButton);
        // Closing hides the tab and does not remove it; the page can still be found by indexOf and
        // shown again.
        QVERIFY(!w.PageControl()->isTabVisible(w.PageControl()->indexOf(Component<TWebLinksPage>(w))));
        QCOMPARE(w.PageControl()->currentWidget(), Ctl<QWidget>(w, "tshMain"));
    }

    // The pages start hidden and empty: their controls are built, at the latest, as each is
    // first shown, and the buttons' icons are looked up then.
    void iconsWithFirstShow()
    {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Before the first show these controls must not exist at all, not merely be hidden.
        for (const char* name : {"bbtWebAdd", "bbtWebGoToURL", "bbtCloseWeb", "rchHints", "bbtCloseHints"})
            QVERIFY2(!w.findChild<QWidget*>(QLatin1String(name)), name);
        // Controls built before the page is shown (the list filled first) have no icon yet.
        Component<TWebLinksPage>(w)->Build();
        const QList<QPushButton*> web{Ctl<QPushButton>(w, "bbtWebAdd"), Ctl<QPushButton>(w, "bbtWebEdit"), Ctl<QPushButton>(w, "bbtWebUp"), Ctl<QPushButton>(w, "bbtWebDown"), Ctl<QPushButton>(w, "bbtWebDelete")};
        for (const QPushButton* b : web)
            QVERIFY2(b->icon().isNull(), qPrintable(b->objectName()));

        w.ShowTabSheet(Component<TWebLinksPage>(w));
        for (const QPushButton* b : web) {
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
            // A disabled button looks disabled, whatever picture the theme gave it: its picture
            // is at most half as opaque.
            const QImage normal = b->icon().pixmap(b->iconSize(), QIcon::Normal).toImage();
            // The pixmap is requested by mode, so the disabled picture can be checked whether or
            // not the button is enabled at the moment.
            const QImage disabled = b->icon().pixmap(b->iconSize(), QIcon::Disabled).toImage();
            // Total alpha is compared without division: if the normal picture sums to 10000, the
            // disabled one may reach 5000 at most.
            QVERIFY2(Opacity(disabled) * 2 <= Opacity(normal), qPrintable(b->objectName()));
        }
    }

    // The pages' close buttons are the image buttons of a web tool tab's header: 33 pixels, the
    // same 24-pixel picture, not flat.
    void closeButtonsMatchTheTabs()
    {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        // Build alone is enough here; the window is never shown, so the close picture must be in
        // place without a first show.
        Component<TWebLinksPage>(w)->Build();
        Component<THintsPage>(w)->Build();
        // Rendered at the same 24 pixels as the buttons' icons below, so the images can be
        // compared pixel by pixel.
        const QImage close = QIcon(QStringLiteral(":/main/close.png")).pixmap(24, 24).toImage();
        for (const char* name : {"bbtCloseWeb", "bbtCloseHints"}) {
            const QPushButton* b = Ctl<QPushButton>(w, name);
            QCOMPARE(b->size(), QSize(33, 33));
            QCOMPARE(b->iconSize(), QSize(24, 24));
            QVERIFY(!b->isFlat());
            QCOMPARE(b->icon().pixmap(24, 24).toImage(), close);
        }
    }

    void editorOkFollowsURL_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("ok");
        // Empty is allowed on purpose: a link may be saved without an address. Any other text
        // needs both a scheme and a host.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("valid") << QStringLiteral("https://help.sap.com/docs") << true;
        QTest::newRow("no scheme") << QStringLiteral("not a link") << false;
        QTest::newRow("no host") << QStringLiteral("http://") << false;
    }
    void editorOkFollowsURL()
    {
        QFETCH(QString, url);
        QFETCH(bool, ok);
        TfrmEditURL dlg;
        // QLineEdit reports a change only when the text differs. Setting "x" first makes sure the
        // row with the empty address is a real change and reaches the check.
        dlg.ledtURL->setText(QStringLiteral("x"));
        dlg.ledtURL->setText(url);
        QCOMPARE(dlg.bbtOk->isEnabled(), ok);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("On the Web"));
    }

    void hints()
    {
        TTestEnv env;
        TfrmMain w(nullptr, env.exeDir);
        // The index stays valid for the whole test, because the tab is hidden and shown but not
        // removed.
        const int tab = w.PageControl()->indexOf(Component<THintsPage>(w));
        QCOMPARE(w.Folders().Hints_file, env.exeDir + QStringLiteral("Hints.rtf"));

        // Called directly, LoadHints reports the absent file by its return value. One dialog is
        // expected for this call and the click together.
        QVERIFY(!Component<THintsPage>(w)->LoadHints());
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtHints"), Qt::LeftButton);
        const QList<Dlg::Shown> shown = Dlg::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, Dlg::Kind::Error);
        QCOMPARE(shown.first().text, QStringLiteral("Hints file \"Hints.rtf\" not found."));
        QVERIFY(!w.PageControl()->isTabVisible(tab));

        // the program's own hints document
        QVERIFY(QFile::copy(QStringLiteral(TORVALK_FIXTURES "/../../resources/Hints.rtf"), w.Folders().Hints_file));
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtHints"), Qt::LeftButton);
        QVERIFY(Dlg::TakeShown().isEmpty());
        QVERIFY(w.PageControl()->isTabVisible(tab));
        QCOMPARE(w.PageControl()->currentWidget(), Component<THintsPage>(w));
        const QString text = Ctl<QTextEdit>(w, "rchHints")->toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("Replace <host> by the host name")));
        // The line break is part of the check: the paragraph must end right after this heading.
        QVERIFY(text.contains(QStringLiteral("URLs of a PI/PO system\n")));
        QVERIFY(text.contains(QStringLiteral("SXMB_MONI")));
        // The placeholders are shown literally here, since the document explains them; they are
        // not replaced by a host.
        QVERIFY(text.contains(QStringLiteral("http://<host>:5<sys#>00/dir/start/index.jsp")));
        QVERIFY(Ctl<QTextEdit>(w, "rchHints")->isReadOnly());
        QCOMPARE(Ctl<QTextEdit>(w, "rchHints")->lineWrapMode(), QTextEdit::NoWrap);

        // its web links open in the user's browser; other schemes are not handed on
        auto* browser = qobject_cast<QTextBrowser*>(Ctl<QTextEdit>(w, "rchHints"));
        QVERIFY(browser);
        // The link is found by its visible text, and its address is then taken from the character
        // format, as the reader of the page would meet it.
        QTextCursor link = Ctl<QTextEdit>(w, "rchHints")->document()->find(QStringLiteral("SAP Help Portal"));
        QVERIFY(link.charFormat().isAnchor());
        emit browser->anchorClicked(QUrl(link.charFormat().anchorHref()));
        // A local file address must be dropped, so the list below still holds the one https link.
        emit browser->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
        QCOMPARE(env.opened, QList<QUrl>{QUrl(QStringLiteral("https://help.sap.com"))});

        // closing and opening again reads the file again
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtCloseHints"), Qt::LeftButton);
        QVERIFY(!w.PageControl()->isTabVisible(tab));
        QCOMPARE(w.PageControl()->currentWidget(), Ctl<QWidget>(w, "tshMain"));
        // Rewritten while the page is closed. If the first text were kept in memory, the next
        // opening would still show it instead of "Changed".
        QVERIFY(WriteAll(w.Folders().Hints_file, "{\\rtf1 Changed\\par}"));
        QTest::mouseClick(Ctl<QPushButton>(w, "bbtHints"), Qt::LeftButton);
        QCOMPARE(Ctl<QTextEdit>(w, "rchHints")->toPlainText(), QStringLiteral("Changed"));
    }
};

// These tests create widgets, so they need the main that sets up a QApplication.
QTEST_MAIN(TestWebPage)
#include "tst_webpage.moc"
