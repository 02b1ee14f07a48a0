// SPDX-License-Identifier: GPL-3.0-or-later
#include "links/THintsPage.h"

#include "gui/Fonts.h"
#include "gui/uShell.h"
#include "links/PageHeader.h"
#include "platform/RtfReader.h"
#include "platform/Shell.h"

#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

THintsPage::THintsPage(QWidget* parent, QString fileName) : QWidget(parent), FHints_file(std::move(fileName))
{
    setObjectName(QStringLiteral("tshHints"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageHeader(this, new TIconsOnFirstShow(this), "pnlHintsTitle",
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
}

bool THintsPage::LoadHints()
{
    QFile file(FHints_file);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    rchHints->setHtml(RtfToHtml(file.readAll()));
    return true;
}
