// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/SignInDialog.h"

#include "gui/uColors.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the sign-in window from a tySignInPrompt and hands back what the user entered. The
// constructor does all the layout in one pass: the system, host and realm lines are shortened by
// OneLine and put into labels from PlainLabel, whose fixed text format keeps markup in a realm
// from being rendered. User, Password and Remember read the widgets directly, so the caller takes
// the values after exec() returns and before the dialog is destroyed. Nothing is checked or stored
// here: empty fields are accepted too.
QLabel* PlainLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// Cuts twice: first by character count, which bounds the work on a huge text, then by pixel width.
// A text of 1000 characters is taken as 301, shortened to 300 plus an ellipsis, and then elided
// again if it is still wider than width.
QString TSignInDialog::OneLine(const QString& text, const QFontMetrics& metrics, int width)
{
    QString line = text.left(MaxShownChars + 1);
    // Line breaks, tabs and other controls from the server read as blanks.
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    // Collapses runs of blanks, including those just made from control characters, and trims both
    // ends.
    line = line.simplified();
    // Tests the original length, because simplified() may have shortened the line: 400 characters
    // that are mostly blanks still get the ellipsis that shows something was cut.
    if (text.size() > MaxShownChars)
        line = line.left(MaxShownChars) + QChar(0x2026);
    return metrics.elidedText(line, Qt::ElideRight, width);
}

// The password field starts empty even when the dialog comes again after a refusal. Focus goes to
// it when the prompt brings a user name, otherwise to the user name field.
TSignInDialog::TSignInDialog(const tySignInPrompt& prompt, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSignIn"));
    setWindowTitle(prompt.Proxy ? QStringLiteral("Proxy sign-in") : QStringLiteral("Sign in to %1").arg(prompt.SID));
    // The pixel width that the lines are elided to: with an average character of 7 pixels, 72 * 7
    // = 504.
    const int width = fontMetrics().averageCharWidth() * LineChars;

    auto* outer = new QVBoxLayout(this);

    // The system: a swatch of its colour, its SID and role.
    auto* systemRow = new QHBoxLayout;
    auto* swatch = new QLabel(this);
    swatch->setObjectName(QStringLiteral("lblSignInColor"));
    const int side = fontMetrics().height();
    swatch->setFixedSize(side, side);
    // Without this the label would not paint its Window colour and the swatch would show only its
    // frame.
    swatch->setAutoFillBackground(true);
    QPalette swatchPalette = swatch->palette();
    // A system without a valid colour gets the palette's Mid, so the swatch stays visible.
    swatchPalette.setColor(QPalette::Window, prompt.Color.isValid() ? prompt.Color : palette().color(QPalette::Mid));
    swatch->setPalette(swatchPalette);
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* system = PlainLabel(this, "lblSignInSystem");
    QFont bold = system->font();
    bold.setBold(true);
    system->setFont(bold);
    const QString who = prompt.Role.isEmpty() ? prompt.SID : prompt.SID + QStringLiteral(" \u2014 ") + prompt.Role;
    // Measured with the label's own metrics after the bold font is set; the dialog's regular font
    // would usually come out narrower and let the text overflow.
    system->setText(OneLine(who, system->fontMetrics(), width));
    system->setAccessibleName(QStringLiteral("System"));
    systemRow->addWidget(swatch);
    systemRow->addWidget(system, 1);
    outer->addLayout(systemRow);

    auto* asks = PlainLabel(this, "lblSignInAsks");
    asks->setText(prompt.Proxy ? QStringLiteral("The proxy asks for a user name and password.")
                               : QStringLiteral("The server asks for a user name and password."));
    outer->addWidget(asks);

    auto* form = new QFormLayout;
    auto* host = PlainLabel(this, "lblSignInHost");
    host->setText(OneLine(prompt.Host, host->fontMetrics(), width));
    host->setToolTip(prompt.Host.left(MaxShownChars));
    form->addRow(prompt.Proxy ? QStringLiteral("Proxy:") : QStringLiteral("Server:"), host);
    auto* realm = PlainLabel(this, "lblSignInRealm");
    realm->setText(OneLine(prompt.Realm, realm->fontMetrics(), width));
    realm->setToolTip(prompt.Realm.left(MaxShownChars));
    form->addRow(QStringLiteral("Realm:"), realm);

    FUser = new QLineEdit(prompt.User, this);
    FUser->setObjectName(QStringLiteral("edtSignInUser"));
    auto* userCaption = new QLabel(QStringLiteral("&User name:"), this);
    // The buddy is what makes the caption's & shortcut move the focus into the field.
    userCaption->setBuddy(FUser);
    form->addRow(userCaption, FUser);
    FPassword = new QLineEdit(this);
    FPassword->setObjectName(QStringLiteral("edtSignInPassword"));
    FPassword->setEchoMode(QLineEdit::Password);
    auto* passwordCaption = new QLabel(QStringLiteral("&Password:"), this);
    passwordCaption->setBuddy(FPassword);
    form->addRow(passwordCaption, FPassword);
    outer->addLayout(form);

    FRemember = new QCheckBox(QStringLiteral("&Remember in the keyring"), this);
    FRemember->setObjectName(QStringLiteral("chkSignInRemember"));
    // Disabled rather than hidden, so the tooltip can say why; Remember() then answers false.
    FRemember->setEnabled(prompt.CanRemember);
    if (!prompt.CanRemember)
        FRemember->setToolTip(QStringLiteral("The keyring does not answer: nothing can be remembered."));
    outer->addWidget(FRemember);

    auto* refused = PlainLabel(this, "lblSignInRefused");
    refused->setWordWrap(true);
    refused->setText(prompt.Refused);
    // A hidden label takes no room in the layout, so a first prompt shows no gap here.
    refused->setVisible(!prompt.Refused.isEmpty());
    QPalette warn = refused->palette();
    // The red is adjusted against the window's background, which differs between light and dark
    // palettes.
    warn.setColor(QPalette::WindowText, ReadableOn(QColor(0xc0, 0x20, 0x20), palette().color(QPalette::Window)));
    refused->setPalette(warn);
    outer->addWidget(refused);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("bbxSignIn"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Sign in"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bbtSignInOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bbtSignInCancel"));
    // Enter in either field signs in.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    setMaximumWidth(width + 200);
    (prompt.User.isEmpty() ? FUser : FPassword)->setFocus(Qt::OtherFocusReason);
}

QString TSignInDialog::User() const { return FUser->text(); }
QString TSignInDialog::Password() const { return FPassword->text(); }
// The enabled test keeps a box that cannot be used from counting as a wish to save.
bool TSignInDialog::Remember() const { return FRemember->isEnabled() && FRemember->isChecked(); }
