// SPDX-License-Identifier: GPL-3.0-or-later
// Page source and forms analysis on real pages in the real engine: the report, setting fields
// of every kind, submitting, form numbers out of range, text that must stay text, and forms
// whose controls shadow the form's own properties.
#include "TestEnv.h"
#include "links/THintsPage.h"
#include "links/TWebLinksPage.h"
#include "main/TSystemSelector.h"
#include "main/TToolBoxes.h"
#include "main/TWebToolTabs.h"
#include "main/uMain.h"
#include "web/FormsScript.h"
#include "web/WebTest.h"
#include "web/uForms.h"
#include "web/uSource.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWebEngineScript>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

namespace {

// The second form has no name and no controls, so the report must still list it, with an empty
// name and no field lines.
const QByteArray TwoForms = R"(<!DOCTYPE html><html><body>
<form name="login" action="/login"><input name="user"><input type="password" name="pass"></form>
<form></form>
</body></html>)";

// The button and the fieldset belong to the form's elements as well, but are not fields for the
// report. The last input's name reaches the page as a"b once the entity is parsed. Rows of
// setFieldValue rely on the starting values here: "old" in the text input, cb clear, cb2 checked.
const QByteArray Fields = R"(<html><body><form name="f" action="/answer">
<input name="text" value="old">
<input type="checkbox" name="cb"><input type="checkbox" name="cb2" checked>
<select name="sel"><option value="a">A</option><option value="b">B</option></select>
<textarea name="area">old</textarea>
<button name="btn">b</button><fieldset name="fs"></fieldset>
<input name="a&quot;b">
</form></body></html>)";

// Every control here shadows a property of its form; the form's own name shadows document.forms.
const QByteArray Shadowed = R"(<html><body>
<form name="forms" id="target" method="post" action="/submitted">
<input name="user" value="alice">
<input name="name" value="n"><input name="length" value="l"><input name="elements" value="e">
<input type="submit" name="submit" value="Go">
</form></body></html>)";

// The paragraph with id "added" exists only after the script has run. Its markup is nowhere in the
// served bytes, so finding it in the source dialog proves that the live tree was read.
const QByteArray Scripted = R"(<!DOCTYPE html><html><head><title>s</title></head><body><p>static</p>
<script>const p = document.createElement("p"); p.id = "added"; p.textContent = "made by script";
document.body.appendChild(p);</script></body></html>)";

}  // namespace

// All tests share one main window and one tab on a local page server. Each test loads the page it
// needs, opens a dialog through the tab's tool calls and compares what the dialog or the page then
// holds. Dialogs are found by type among the window's children, so none may be left over from an
// earlier test; cleanup sees to that.
class TstForms : public QObject {
    Q_OBJECT

    TTestEnv env;
    TPageServer server;
    // Declared after env and server, so it is destroyed before them: the window and its pages go
    // while the server and the test folders still exist.
    std::unique_ptr<TfrmMain> w;
    int n = 0;   // the one tab of the run
    // Not owned: it is the view inside tab n, looked up by object name in initTestCase. It stays
    // valid because no test closes that tab.
    QWebEngineView* browser = nullptr;

    // Opens the forms dialog of the tab and waits for it.
    TfrmForms* OpenForms()
    {
        // The dialog appears only after the page has answered, so it has to be waited for. A
        // dialog still open from before would be found at once and taken for the new one. Returns
        // null after 15 seconds without a dialog, which callers must check.
        w->WebToolTabs()->FormToolWeb(n);
        TfrmForms* dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = w->findChild<TfrmForms*>()) != nullptr; }, 15000))
            return nullptr;
        return dialog;
    }
    void CloseDialogs()
    {
        // findChildren returns a list of its own, so closing dialogs does not disturb the loop.
        for (QDialog* d : w->findChildren<QDialog*>())
            d->close();
        // Waits until the dialog objects are gone, not just hidden, since findChild would still
        // return a hidden one.
        QTRY_VERIFY(w->findChildren<TfrmForms*>().isEmpty() && w->findChildren<TfrmSource*>().isEmpty());
    }
    // Empty lines are kept, so the blank line after the form count is an item of its own: a page
    // without forms gives two items.
    QStringList MemoLines(TfrmForms* dialog) { return dialog->Memo->toPlainText().split(QLatin1Char('\n')); }

    // Sets a field through the dialog and reads the field's state back from the page.
    QVariant SetThroughDialog(int form, const QString& name, const QString& value, const QString& readBack)
    {
        // The form number counts from 0 here, while the report counts forms from 1: form 0 is the
        // one reported as #1. Failures come back as a text in place of the value, so the caller's
        // comparison fails and shows the reason; the QTRY macros cannot be used in a function that
        // returns a value.
        TfrmForms* dialog = OpenForms();
        if (!dialog)
            return QStringLiteral("no dialog");
        dialog->udForm->setValue(form);
        dialog->ledtFieldName->setText(name);
        dialog->ledtNewValue->setText(value);
        dialog->btSetFieldValue->click();
        QVariant out;
        if (!RunJs(browser, readBack, &out))   // answers come in order: the change is done
            out = QStringLiteral("no answer");
        // Only asks the dialogs to close; cleanup waits until they are gone.
        for (QDialog* d : w->findChildren<QDialog*>())
            d->close();
        return out;
    }

private slots:
    void initTestCase()
    {
        server.SetPage("/two", TwoForms);
        server.SetPage("/none", "<html><body><p>no forms here</p></body></html>");
        server.SetPage("/fields", Fields);
        server.SetPage("/shadowed", Shadowed);
        server.SetPage("/submitted", "<html><body>thanks</body></html>");
        server.SetPage("/scripted", Scripted);
        w = std::make_unique<TfrmMain>(nullptr, env.exeDir);
        w->show();
        tyWebTool tool;
        tool.ID = 1012;
        tool.Tool.Name = QStringLiteral("DEV: Tool");
        tool.Tool.URL = server.Url(QStringLiteral("/none"));
        w->WebToolTabs()->OpenToolWeb(tool);
        // The new tab is the last one, so the count of browsers is also its number, which ends the
        // object name of its view.
        n = w->WebToolTabs()->NbWebBrowser();
        browser = w->findChild<QWebEngineView*>(QStringLiteral("NewWebBrowser") + QString::number(n));
        QVERIFY(browser);
        // The wait counts on the load still running here; a loadFinished sent before the spy
        // existed would be missed. Waiting also keeps this first load from being mistaken for the
        // load of a test's own page.
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(20000));
    }
    // Runs after every test function and every data row, failed ones too, so a dialog left by a
    // failure is not picked up by the next OpenForms.
    void cleanup() { CloseDialogs(); }

    void reportOfTwoForms()
    {
        LOAD_PAGE(browser, server.Url(QStringLiteral("/two")));
        TfrmForms* dialog = OpenForms();
        QVERIFY(dialog);
        // Forms are numbered from 1 and fields from 0. The nameless form still gets its line, with
        // empty quotes.
        QCOMPARE(MemoLines(dialog), (QStringList{QStringLiteral("Form count: 2"), QString(),
                                                 QStringLiteral("Name of form #1 is \"login\""),
                                                 QStringLiteral("Field #0 called user"),
                                                 QStringLiteral("Field #1 called pass"),
                                                 QStringLiteral("Name of form #2 is \"\"")}));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Forms"));
        QVERIFY(dialog->isModal());
        // The form number starts at 0, which is the form the report calls #1.
        QCOMPARE(dialog->ledtForm->text(), QStringLiteral("0"));
    }

    void reportOfAPageWithoutForms()
    {
        LOAD_PAGE(browser, server.Url(QStringLiteral("/none")));
        TfrmForms* dialog = OpenForms();
        QVERIFY(dialog);
        QCOMPARE(MemoLines(dialog), (QStringList{QStringLiteral("Form count: 0"), QString()}));
    }

    // Only inputs, selects and text areas are fields; a name with a quote stays as it is.
    void fieldNamesInElementOrder()
    {
        LOAD_PAGE(browser, server.Url(QStringLiteral("/fields")));
        TfrmForms* dialog = OpenForms();
        QVERIFY(dialog);
        // mid(2) skips the count and the blank line. The button and the fieldset stand between
        // area and a"b in the page, yet a"b is #5 right after #4, so the numbers count only the
        // listed fields.
        QCOMPARE(MemoLines(dialog).mid(2), (QStringList{QStringLiteral("Name of form #1 is \"f\""),
                                                        QStringLiteral("Field #0 called text"),
                                                        QStringLiteral("Field #1 called cb"),
                                                        QStringLiteral("Field #2 called cb2"),
                                                        QStringLiteral("Field #3 called sel"),
                                                        QStringLiteral("Field #4 called area"),
                                                        QStringLiteral("Field #5 called a\"b")}));
    }

    void setFieldValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QVariant>("expected");
        auto row = [](const char* name, const QString& field, const QString& value, const QString& readBack,
                      const QVariant& expected) {
            QTest::newRow(name) << field << value << readBack << expected;
        };
        // Builds the script that reads a property back: of("cb", "checked") gives
        // document.getElementsByName('cb')[0].checked.
        auto of = [](const char* field, const char* property) {
            return QStringLiteral("document.getElementsByName('%1')[0].%2").arg(QLatin1String(field), QLatin1String(property));
        };
        // "cb" starts clear, "cb2" checked.
        row("checkbox checked", QStringLiteral("cb"), QStringLiteral("checked"), of("cb", "checked"), true);
        // Only the exact lower-case word "checked" sets a checkbox. This row uses the box that
        // starts checked, so false shows that it really was cleared.
        row("checkbox Checked clears", QStringLiteral("cb2"), QStringLiteral("Checked"), of("cb2", "checked"), false);
        row("checkbox empty clears", QStringLiteral("cb2"), QString(), of("cb2", "checked"), false);
        row("checkbox other value leaves clear", QStringLiteral("cb"), QStringLiteral("on"), of("cb", "checked"), false);
        row("text input", QStringLiteral("text"), QStringLiteral("hello world"), of("text", "value"), QStringLiteral("hello world"));
        // Option b is the second one, so index 1 shows that the choice was made by the option's
        // value.
        row("select by option value", QStringLiteral("sel"), QStringLiteral("b"), of("sel", "selectedIndex"), 1);
        row("text area", QStringLiteral("area"), QStringLiteral("new text"), of("area", "value"), QStringLiteral("new text"));
        // Reads the text input to show that an unknown name leaves another field at its starting
        // value.
        row("no such field", QStringLiteral("nothing"), QStringLiteral("x"), of("text", "value"), QStringLiteral("old"));
        // Text that would end a string literal and run stays text.
        const QString sneaky = QStringLiteral("\"); document.title = \"pwned\"; (\"' + (document.title = 'pwned') + '\\\u2028");
        // The value holds both kinds of quote, a backslash and U+2028, a line separator that older
        // JavaScript did not allow inside a string literal. The page has no title, so the
        // read-back must be the typed text, then "|" and nothing more; had any of it run, "pwned"
        // would follow.
        row("script-like value", QStringLiteral("text"), sneaky, of("text", "value + '|' + document.title"),
            QString(sneaky + QStringLiteral("|")));
        row("name with quote", QStringLiteral("a\"b"), QStringLiteral("q"),
            QStringLiteral("document.getElementsByName('a\"b')[0].value"), QStringLiteral("q"));
    }
    void setFieldValue()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        QFETCH(QVariant, expected);
        // Loading the page again for each row restores its starting values, so rows do not depend
        // on each other.
        LOAD_PAGE(browser, server.Url(QStringLiteral("/fields")));
        const QVariant actual = SetThroughDialog(0, field, value, readBack);
        // Compared as text because a number from JavaScript may arrive as another numeric type
        // than the expected int.
        QCOMPARE(actual.toString(), expected.toString());
    }

    // A form number past the last form changes nothing and raises nothing.
    void formNumberOutOfRange()
    {
        LOAD_PAGE(browser, server.Url(QStringLiteral("/two")));
        // The page has forms 0 and 1, so 2 is the first number past the end. The user field starts
        // empty and must still be empty.
        const QVariant value = SetThroughDialog(2, QStringLiteral("user"), QStringLiteral("x"),
                                                QStringLiteral("document.getElementsByName('user')[0].value"));
        QCOMPARE(value.toString(), QString());
        // The dialog does not show what its scripts answer, so they are run directly here, with a
        // negative number as well.
        for (const QString& script : {AssignFieldValueScript(2, QStringLiteral("user"), QStringLiteral("x")),
                                      SubmitScript(2), SubmitScript(-1)}) {
            // Shared with the callback, which may still run after a timeout has ended this
            // function. The bool tells an answer that arrived from one still awaited, whatever its
            // value.
            auto answer = std::make_shared<std::pair<bool, QVariant>>();
            browser->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                           [answer](const QVariant& v) { *answer = {true, v}; });
            QTRY_VERIFY(answer->first);
            QCOMPARE(answer->second, QVariant(false));   // an answer, not an exception
        }
        // Still the same address, so neither submit script sent a form.
        QCOMPARE(browser->url(), QUrl(server.Url(QStringLiteral("/two"))));
    }

    // Controls named submit, name, length and elements, in a form named "forms".
    void shadowedFormIsCountedNamedAndSubmitted()
    {
        // Plain property access goes wrong on this page: form.name is the input called name,
        // form.submit is the button and cannot be called, and document.forms is the form itself.
        LOAD_PAGE(browser, server.Url(QStringLiteral("/shadowed")));
        TfrmForms* dialog = OpenForms();
        QVERIFY(dialog);
        QCOMPARE(MemoLines(dialog), (QStringList{QStringLiteral("Form count: 1"), QString(),
                                                 QStringLiteral("Name of form #1 is \"forms\""),
                                                 QStringLiteral("Field #0 called user"),
                                                 QStringLiteral("Field #1 called name"),
                                                 QStringLiteral("Field #2 called length"),
                                                 QStringLiteral("Field #3 called elements"),
                                                 QStringLiteral("Field #4 called submit")}));
        dialog->ledtFieldName->setText(QStringLiteral("user"));
        dialog->ledtNewValue->setText(QStringLiteral("bob & co"));
        dialog->btSetFieldValue->click();
        // Drops the requests made while loading the page, so that the POST counted below can only
        // come from the submit.
        server.requests.clear();
        // Created before the click, so the load it starts cannot be missed.
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        dialog->btSubmit->click();
        QVERIFY(loaded.wait(20000));
        QCOMPARE(browser->url().path(), QStringLiteral("/submitted"));
        QList<TRecordedRequest> posts;
        // The server records other requests too, such as the GET of a page; only the POST matters
        // here.
        for (const TRecordedRequest& r : server.requests)
            if (r.method == "POST")
                posts.append(r);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].path, QByteArray("/submitted"));
        // No submitter: the submit button's own value is not sent.
        QCOMPARE(posts[0].body, QByteArray("user=bob+%26+co&name=n&length=l&elements=e"));
        // The dialog stays open, its report unchanged.
        QVERIFY(w->findChild<TfrmForms*>() == dialog);
        // Eight lines: the count, the blank line, the form's name and its five fields.
        QCOMPARE(MemoLines(dialog).size(), 8);
    }

    // A tab closed before the answer arrives opens nothing.
    void closedTabOpensNothing()
    {
        tyWebTool tool;
        tool.ID = 1013;
        tool.Tool.Name = QStringLiteral("DEV: Other");
        tool.Tool.URL = server.Url(QStringLiteral("/two"));
        w->WebToolTabs()->OpenToolWeb(tool);
        const int m = w->WebToolTabs()->NbWebBrowser();
        QSignalSpy loaded(w->findChild<QWebEngineView*>(QStringLiteral("NewWebBrowser") + QString::number(m)),
                          &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(20000));
        // Both questions are put to a fully loaded page, so without the closing below each would
        // open its dialog.
        w->WebToolTabs()->FormToolWeb(m);
        w->WebToolTabs()->ShowSourceToolWeb(m);
        w->WebToolTabs()->CloseToolWeb(m);
        w->WebToolTabs()->tmrDelTabSheetTimer();   // the removal, before any answer can come
        // The tab's sheet must be gone already, or the answers would still find their tab.
        QVERIFY(!w->findChild<QWidget*>(QStringLiteral("tshTool") + QString::number(m)));
        // The answer for the remaining tab arrives after the dropped ones.
        TfrmForms* dialog = OpenForms();
        QVERIFY(dialog);
        QCOMPARE(w->findChildren<TfrmForms*>().size(), 1);
        // The single dialog belongs to the remaining tab, so it is not a late answer from the
        // closed one.
        QCOMPARE(dialog->FWebBrowser.data(), browser);
        QVERIFY(w->findChildren<TfrmSource*>().isEmpty());
        // Passes if the call simply returns for a number that has no tab.
        w->WebToolTabs()->FormToolWeb(m);   // no such tab any more
    }

    void sourceShowsTheTreeAsScriptsLeftIt()
    {
        LOAD_PAGE(browser, server.Url(QStringLiteral("/scripted")));
        w->WebToolTabs()->ShowSourceToolWeb(n);
        TfrmSource* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = w->findChild<TfrmSource*>()) != nullptr, 15000);
        const QString text = dialog->SynEdit->text();
        // This markup can only come from the tree after the script has run, since the served page
        // builds the paragraph in code.
        QVERIFY2(text.contains(QStringLiteral("<p id=\"added\">made by script</p>")), qPrintable(text));
        QVERIFY2(text.startsWith(QStringLiteral("<html>")), qPrintable(text.left(40)));   // no doctype
        QVERIFY(text.endsWith(QStringLiteral("</html>")));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Source"));
        QVERIFY(dialog->isModal());
        QVERIFY(dynamic_cast<QsciLexerHTML*>(dialog->SynEdit->lexer()));
        QCOMPARE(dialog->SynEdit->marginType(0), QsciScintilla::NumberMargin);
        QVERIFY(dialog->SynEdit->marginWidth(0) > 0);
        QCOMPARE(dialog->SynHTMLSyn->color(QsciLexerHTML::Entity), QColor(0, 170, 0));
    }

    // Escape closes both dialogs, wherever the focus is in them; the forms dialog's button shows
    // its whole caption.
    void escapeCloses()
    {
        LOAD_PAGE(browser, server.Url(QStringLiteral("/scripted")));
        w->WebToolTabs()->ShowSourceToolWeb(n);
        TfrmSource* source = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((source = w->findChild<TfrmSource*>()) != nullptr, 15000);
        QTRY_VERIFY(source->isVisible());
        source->SynEdit->setFocus();
        // The key goes to the widget with the focus, as a real key press would, so an editor that
        // kept Escape for itself would fail the test. Without any focus, as when the window is not
        // active, the dialog gets the key itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : source, Qt::Key_Escape);
        // The order matters: closing may already have deleted the dialog, and source may be used
        // only while the list still has one.
        QTRY_VERIFY(w->findChildren<TfrmSource*>().isEmpty() || !source->isVisible());
        // The source dialog may only be hidden so far; this waits until it is gone before the
        // forms dialog is opened.
        CloseDialogs();

        TfrmForms* forms = OpenForms();
        QVERIFY(forms);
        QTRY_VERIFY(forms->isVisible());
        // Compares the button with the width of its caption in its own font, so the check holds
        // whatever font the platform uses.
        QVERIFY(forms->btSetFieldValue->width() >= forms->btSetFieldValue->fontMetrics().horizontalAdvance(forms->btSetFieldValue->text()));
        // The memo is a text editor that handles keys itself, so it is the place where Escape is
        // most likely to be held back.
        forms->Memo->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : forms, Qt::Key_Escape);
        QTRY_VERIFY(w->findChildren<TfrmForms*>().isEmpty() || !forms->isVisible());
    }
};

WEB_TEST_MAIN(TstForms)
#include "tst_forms.moc"
