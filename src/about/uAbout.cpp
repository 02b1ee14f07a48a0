// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/uAbout.h"

#include "gui/uDialogs.h"
#include "gui/uShell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <QVBoxLayout>

// Builds and runs the modal About dialog. The constructor creates the widgets and loads the
// licence text from the embedded resources, while the title, version and compiler labels stay
// empty until showEvent calls FormShow. The web site and donation labels are made clickable by an
// event filter on the dialog, which passes left clicks to their handlers. ShowAbout sets the
// donation link and the picture's visibility first, then blocks until the dialog is closed.
static void InitAboutResources() { Q_INIT_RESOURCE(about); }

namespace {
const QString WebSite = QStringLiteral("https://torvalk.example.org/");

QString ApplicationTitle()
{
    const QString display = QGuiApplication::applicationDisplayName();
    return display.isEmpty() ? QCoreApplication::applicationName() : display;
}

// A version set on the application object wins; the one built in is used only when that is empty.
QString ProgramVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(TORVALK_VERSION) : version;
}
}  // namespace

// A part that is not a plain number also counts as 0, since toInt gives 0 on failure: "1.4.2"
// gives "1.4", but "1.4-rc" gives "1.0".
QString MajorMinorVersion(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

double CompilerVersion()
{
#if defined(__clang__)
    // Clang must be tested first, because it usually defines __GNUC__ as well and would be taken
    // for GCC.
    const int major = __clang_major__, minor = __clang_minor__;
#elif defined(__GNUC__)
    const int major = __GNUC__, minor = __GNUC_MINOR__;
#elif defined(_MSC_VER)
    // _MSC_VER holds both parts in one number: 1938 gives 1938 / 100 = 19 and 1938 % 100 = 38.
    const int major = _MSC_VER / 100, minor = _MSC_VER % 100;
#else
    const int major = 0, minor = 0;
#endif
    return QStringLiteral("%1.%2").arg(major).arg(minor).toDouble();
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent)
{
    // Registers the embedded files, which must happen before the ":/about/" paths below are
    // opened. The helper stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be
    // used inside one.
    InitAboutResources();
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    lblApplication = new QLabel(this);
    lblApplication->setObjectName(QStringLiteral("lblApplication"));
    QFont titleFont = lblApplication->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setBold(true);
    lblApplication->setFont(titleFont);
    lblApplication->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblApplication);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblVersion);

    lblCompilerVersion = new QLabel(this);
    lblCompilerVersion->setObjectName(QStringLiteral("lblCompilerVersion"));
    QFont italic = lblCompilerVersion->font();
    italic.setItalic(true);
    lblCompilerVersion->setFont(italic);
    lblCompilerVersion->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblCompilerVersion);

    memEULA = new QPlainTextEdit(this);
    memEULA->setObjectName(QStringLiteral("memEULA"));
    memEULA->setReadOnly(true);
    memEULA->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memEULA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memEULA->setLineWrapMode(QPlainTextEdit::NoWrap);
    // If the resource cannot be opened the box just stays empty; the dialog still works.
    QFile eula(QStringLiteral(":/about/EULA.txt"));
    if (eula.open(QIODevice::ReadOnly | QIODevice::Text))
        memEULA->setPlainText(QString::fromUtf8(eula.readAll()));
    memEULA->setMinimumSize(560, 300);
    layout->addWidget(memEULA, 1);

    imgDonate = new QLabel(this);
    imgDonate->setObjectName(QStringLiteral("imgDonate"));
    imgDonate->setPixmap(QPixmap(QStringLiteral(":/about/donate.png")));
    imgDonate->setCursor(Qt::PointingHandCursor);
    imgDonate->setToolTip(QStringLiteral("Donate"));
    imgDonate->setAlignment(Qt::AlignCenter);
    // QLabel has no clicked signal, so the dialog watches the label's events in eventFilter.
    imgDonate->installEventFilter(this);
    // Hidden until ShowAbout knows whether there is a link, so a dialog made directly shows no
    // picture.
    imgDonate->hide();
    layout->addWidget(imgDonate);

    lblWebSite = new QLabel(WebSite, this);
    lblWebSite->setObjectName(QStringLiteral("lblWebSite"));
    QFont underlined = lblWebSite->font();
    underlined.setUnderline(true);
    lblWebSite->setFont(underlined);
    QPalette palette = lblWebSite->palette();
    // Takes the link colour from the palette, so the label follows the desktop theme.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    lblWebSite->setPalette(palette);
    lblWebSite->setCursor(Qt::PointingHandCursor);
    lblWebSite->setAlignment(Qt::AlignCenter);
    lblWebSite->installEventFilter(this);
    layout->addWidget(lblWebSite);

    auto* buttons = new QHBoxLayout;
    bbtSave = new QPushButton(QStringLiteral("Save"), this);
    bbtSave->setObjectName(QStringLiteral("bbtSave"));
    BitBtn2 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    buttons->addWidget(bbtSave);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    // Keeps the dialog at the layout's size hint, so it adapts when the donation picture is shown
    // or hidden and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(bbtSave, &QPushButton::clicked, this, &TfrmAbout::bbtSaveClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

// Fills the labels before the base class handles the event. This may run more than once for a
// dialog; FormShow replaces the texts, so repeats do no harm.
void TfrmAbout::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmAbout::FormShow()
{
    lblApplication->setText(ApplicationTitle());
    lblVersion->setText(QStringLiteral(" Version ") + MajorMinorVersion(ProgramVersion()));
    // Two decimals in the default locale's notation: 12.2 appears as "12.20", or "12,20" where a
    // comma is used.
    lblCompilerVersion->setText(QStringLiteral("Compiler & RTL: ") + QLocale().toString(CompilerVersion(), 'f', 2) +
                                QStringLiteral("  "));
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // The type test must come first, as the cast is valid only for a mouse event.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblWebSite) {
            lblWebSiteClick();
            // Returning true ends the handling here, so the label itself does not see the release.
            return true;
        }
        if (watched == imgDonate) {
            imgDonateClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::bbtSaveClick()
{
    const QString proposed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("EULA.txt"));
    const QString fileName = Dlg::SaveFileName(this, QStringLiteral("Save"), proposed,
                                               QStringLiteral("Text files (*.txt);;All files (*)"));
    // An empty name means the user cancelled, which is not an error.
    if (fileName.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        QString text = memEULA->toPlainText();
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);   // the last line's own end, not an empty line after it
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Each line gets its own end: "a\nb\n" was cut to "a\nb", splits into two lines and is
        // written as "a\nb\n" again. A text without a final line end gains one.
        for (const QString& line : lines)
            out << line << '\n';
        // The stream has its own buffer, which must reach the file before commit closes it.
        out.flush();
        // A write error shows up here at the latest; then, as when opening fails, control falls
        // through to the message below.
        if (file.commit())
            return;
    }
    Dlg::Error(this, QStringLiteral("Cannot create file %1").arg(fileName));
}

void TfrmAbout::lblWebSiteClick()
{
    // The label's text is itself the address opened, so changing what it shows changes where the
    // click leads.
    ShellOpenQuiet(this, lblWebSite->text());
}

void TfrmAbout::imgDonateClick()
{
    ShellOpenQuiet(nullptr, FDonateURL);
}

void ShowAbout(QWidget* parent, const QString& donationLink)
{
    TfrmAbout dialog(parent);
    dialog.FDonateURL = donationLink;
    // Must come before exec, which returns only once the dialog is closed.
    dialog.imgDonate->setVisible(!donationLink.isEmpty());
    dialog.exec();
}
