// SPDX-License-Identifier: GPL-3.0-or-later
#include "links/THintsPage.h"

#include "gui/FocusChain.h"
#include "gui/Fonts.h"
#include "gui/uColors.h"
#include "gui/uShell.h"
#include "links/PageHeader.h"
#include "platform/RtfReader.h"
#include "platform/Shell.h"

#include <QFile>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

THintsPage::THintsPage(QWidget* parent, QString fileName) : QWidget(parent), FHints_file(std::move(fileName))
{
    setObjectName(QStringLiteral("tshHints"));
}

void THintsPage::setVisible(bool visible)
{
    // Built before the show, so that the controls are shown with the page.
    if (visible)
        Build();
    QWidget::setVisible(visible);
}

void THintsPage::Build()
{
    if (rchHints)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageHeader(this, "pnlHintsTitle",
                                 QStringLiteral("Important URLs, Transaction Codes, ABAP Reports"), "bbtCloseHints",
                                 bbtCloseHints));
    connect(bbtCloseHints, &QPushButton::clicked, this, &THintsPage::CloseRequested);

    // A browser so that the web links of the document can be followed, in the user's own
    // browser; other schemes in a document are not handed to the desktop.
    rchHints = new QTextBrowser(this);
    rchHints->setOpenLinks(false);
    connect(rchHints, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        const QString target = url.toString();
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")) &&
            IsValidLink(target))
            ShellOpen(this, target);
    });
    rchHints->setObjectName(QStringLiteral("rchHints"));
    rchHints->setReadOnly(true);
    rchHints->setLineWrapMode(QTextEdit::NoWrap);
    rchHints->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rchHints->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rchHints->document()->setDefaultFont(MakeFont("Tahoma", 11));
    layout->addWidget(rchHints, 1);
    // Tab reaches them where it would have, had they been made with the window.
    const QList<QWidget*> made{bbtCloseHints, rchHints};
    PlaceInFocusChain(FocusableBefore(this, made), made);
}

namespace {

// The document's own text colours that would not stand out from the background (a dark theme
// under headings coloured for white paper) are made readable; the file is left as it is.
void MakeColoursReadable(QTextDocument* document, const QColor& background)
{
    struct tyChange {
        int Start, End;
        QColor Color;
    };
    QList<tyChange> changes;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            if (!format.hasProperty(QTextFormat::ForegroundBrush))
                continue;
            const QColor color = format.foreground().color();
            const QColor readable = ReadableOn(color, background);
            if (readable != color)
                changes.append({f.position(), f.position() + f.length(), readable});
        }
    }
    for (const tyChange& c : std::as_const(changes)) {
        QTextCursor cursor(document);
        cursor.setPosition(c.Start);
        cursor.setPosition(c.End, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(c.Color);
        cursor.mergeCharFormat(format);
    }
}

}  // namespace

bool THintsPage::LoadHints()
{
    Build();
    QFile file(FHints_file);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    rchHints->setHtml(RtfToHtml(file.readAll()));
    MakeColoursReadable(rchHints->document(), rchHints->palette().color(QPalette::Base));
    return true;
}
