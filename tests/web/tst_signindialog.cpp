// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in dialog on its own: what it names, text from servers shown as plain text and kept
// to one line however long, and the keyboard alone filling it in.
#include "TestEnv.h"
#include "web/SignInDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Drives TSignInDialog on its own, with no browser or server behind it. Each test fills a
// tySignInPrompt, builds a dialog from it, then reads the child widgets by object name or asks the
// dialog for User, Password and Remember. Prompt() gives the common starting prompt and leaves
// User, Refused and CanRemember at their defaults, so a test sets just the fields it is about.
// Press and Type send keys to the dialog's current focus widget, which makes the keyboard test
// depend on the dialog's own starting focus and tab order.
tySignInPrompt Prompt()
{
    tySignInPrompt prompt;
    prompt.SID = QStringLiteral("DEV");
    prompt.Role = QStringLiteral("Development");
    prompt.Color = QColor(0x20, 0x80, 0x40);
    prompt.Host = QStringLiteral("127.0.0.1:50100");
    prompt.Realm = QStringLiteral("SLD");
    return prompt;
}

// The key goes to whatever has the focus in the dialog, as the keyboard's would.
void Press(QDialog& dialog, Qt::Key key)
{
    // Looked up afresh on each call, so a Tab sent by one call decides where the next one types.
    // With no focus widget the dialog itself gets the key.
    QWidget* target = dialog.focusWidget();
    QTest::keyClick(target ? target : &dialog, key);
}
void Type(QDialog& dialog, const QString& text)
{
    // The target is fetched once for the whole text; a key meant to move the focus goes through
    // Press instead.
    QWidget* target = dialog.focusWidget();
    QTest::keyClicks(target ? target : &dialog, text);
}

}  // namespace

class TstSignInDialog : public QObject {
    Q_OBJECT

private slots:
    void namesSystemHostAndRealm();
    void serverTextIsPlainAndShort_data();
    void serverTextIsPlainAndShort();
    void keyboardAlone();
    void refusedLineAndRemember();
};

void TstSignInDialog::namesSystemHostAndRealm()
{
    TSignInDialog dialog(Prompt());
    QCOMPARE(Ctl<QLabel>(dialog, "lblSignInSystem")->text(), QStringLiteral("DEV \u2014 Development"));
    QCOMPARE(Ctl<QLabel>(dialog, "lblSignInHost")->text(), QStringLiteral("127.0.0.1:50100"));
    QCOMPARE(Ctl<QLabel>(dialog, "lblSignInRealm")->text(), QStringLiteral("SLD"));
    // The colour is carried by the label's Window palette role, so it can be read without showing
    // the dialog.
    QCOMPARE(Ctl<QLabel>(dialog, "lblSignInColor")->palette().color(QPalette::Window), QColor(0x20, 0x80, 0x40));
    QVERIFY(dialog.windowTitle().contains(QLatin1String("DEV")));
    QVERIFY(Ctl<QLineEdit>(dialog, "edtSignInPassword")->echoMode() == QLineEdit::Password);
}

void TstSignInDialog::serverTextIsPlainAndShort_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("realm");
    const QString markup = QStringLiteral("<b>bold</b><img src=x onerror=alert(1)><a href='http://example.invalid'>x</a>");
    QTest::newRow("markup realm") << QStringLiteral("127.0.0.1:50100") << markup;
    // The markup is 77 characters long: 10240 / 77 gives 132, and one more makes 133 copies, 10241
    // characters, just over 10 KB.
    QTest::newRow("10 KB realm of markup") << QStringLiteral("127.0.0.1:50100") << markup.repeated(10240 / int(markup.size()) + 1);
    QTest::newRow("10 KB host of markup") << (QStringLiteral("<i>h</i>").repeated(1280) + QStringLiteral(":1")) << markup;
    // No blank to break at, and W is a wide letter, so a limit counted in characters alone would
    // not prove that the text fits the line in pixels.
    QTest::newRow("10 KB without blanks") << QStringLiteral("127.0.0.1:50100") << QString(10240, QLatin1Char('W'));
    QTest::newRow("line breaks and controls") << QStringLiteral("127.0.0.1:50100")
                                              << QStringLiteral("first\nsecond\r\n\tthird\u2028fourth");
}

void TstSignInDialog::serverTextIsPlainAndShort()
{
    QFETCH(QString, host);
    QFETCH(QString, realm);
    tySignInPrompt prompt = Prompt();
    prompt.Host = host;
    prompt.Realm = realm;
    TSignInDialog dialog(prompt);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The limit in pixels: LineChars characters of average width in the dialog's font.
    const int lineWidth = dialog.fontMetrics().averageCharWidth() * TSignInDialog::LineChars;
    for (const auto& [name, given] : {std::pair{"lblSignInHost", host}, std::pair{"lblSignInRealm", realm}}) {
        QLabel* label = Ctl<QLabel>(dialog, name);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QString shown = label->text();
        QVERIFY2(!shown.contains(QLatin1Char('\n')) && !shown.contains(QLatin1Char('\t')), qPrintable(shown));
        // The label may hold one character more than MaxShownChars; the tooltip below may not.
        QVERIFY2(shown.size() <= TSignInDialog::MaxShownChars + 1, qPrintable(QString::number(shown.size())));
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= lineWidth);
        // What the server sent shows as written, from its first character.
        QVERIFY2(shown.startsWith(given.simplified().left(3)), qPrintable(shown));
        QVERIFY(label->toolTip().size() <= TSignInDialog::MaxShownChars);
    }
    // Only the row with line breaks gets here. A run of white space becomes one blank, so "\r\n\t"
    // between second and third leaves a single one, and U+2028 counts as white space too.
    if (realm.contains(QLatin1Char('\n')))
        QCOMPARE(Ctl<QLabel>(dialog, "lblSignInRealm")->text(), QStringLiteral("first second third fourth"));
    // However long the server's text, the dialog keeps to the screen.
    QVERIFY2(dialog.width() <= lineWidth + 200, qPrintable(QString::number(dialog.width())));
}

void TstSignInDialog::keyboardAlone()
{
    {
        TSignInDialog dialog(Prompt());
        // show() rather than exec(), which would block in its own event loop before the test could
        // send a key.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.focusWidget(), Ctl<QLineEdit>(dialog, "edtSignInUser"));
        Type(dialog, QStringLiteral("piadmin"));
        Press(dialog, Qt::Key_Tab);
        // The blank belongs to the password; the Space pressed after the next Tab ticks the box,
        // because the focus has moved.
        Type(dialog, QStringLiteral("pw 1"));
        Press(dialog, Qt::Key_Tab);
        QCOMPARE(dialog.focusWidget(), Ctl<QCheckBox>(dialog, "chkSignInRemember"));
        Press(dialog, Qt::Key_Space);
        // The check box has no use for Return, so it passes up to the dialog, which accepts
        // through its default button.
        Press(dialog, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.User(), QStringLiteral("piadmin"));
        QCOMPARE(dialog.Password(), QStringLiteral("pw 1"));
        QVERIFY(dialog.Remember());
    }
    {
        // A user name known already: the cursor starts in the password; Escape cancels.
        tySignInPrompt prompt = Prompt();
        prompt.User = QStringLiteral("piadmin");
        TSignInDialog dialog(prompt);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.focusWidget(), Ctl<QLineEdit>(dialog, "edtSignInPassword"));
        Type(dialog, QStringLiteral("x"));
        Press(dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.Remember());
    }
}

void TstSignInDialog::refusedLineAndRemember()
{
    {
        TSignInDialog dialog(Prompt());
        // The dialog is not shown yet, so isVisible() would be false for every child; isHidden()
        // tells whether this label itself was hidden.
        QVERIFY(Ctl<QLabel>(dialog, "lblSignInRefused")->isHidden());
        // Prompt() does not set CanRemember, so this also holds its default at true.
        QVERIFY(Ctl<QCheckBox>(dialog, "chkSignInRemember")->isEnabled());
    }
    tySignInPrompt prompt = Prompt();
    prompt.Refused = QStringLiteral("The last attempt was refused.");
    prompt.CanRemember = false;
    TSignInDialog dialog(prompt);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(Ctl<QLabel>(dialog, "lblSignInRefused")->isVisible());
    QCOMPARE(Ctl<QLabel>(dialog, "lblSignInRefused")->text(), prompt.Refused);
    // No keyring: nothing to tick, and nothing remembered even if the box were ticked.
    QCheckBox* remember = Ctl<QCheckBox>(dialog, "chkSignInRemember");
    QVERIFY(!remember->isEnabled());
    // setChecked() works on a disabled box, unlike a click, and so reaches the state where
    // Remember() itself has to say no.
    remember->setChecked(true);
    QVERIFY(!dialog.Remember());
}

QTEST_MAIN(TstSignInDialog)
#include "tst_signindialog.moc"
