// SPDX-License-Identifier: GPL-3.0-or-later
#include "links/PageHeader.h"

#include "gui/Fonts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

// Supplies the fixed pages with their header and with button icons that are set late. The
// constructor hooks the object into the page's events, Add collects the buttons, and the first
// Show event sets all their icons, after which the object removes itself. Buttons must therefore
// be added, and their icon sizes set, before the page is first shown.
TIconsOnFirstShow::TIconsOnFirstShow(QWidget* page) : QObject(page) { page->installEventFilter(this); }

void TIconsOnFirstShow::Add(QPushButton* button, const char* themeName, QStyle::StandardPixmap fallback)
{
    // Only the themeName pointer is stored, so the text must live until the page is shown; a
    // string literal does.
    FIcons.append({button, themeName, fallback});
}

bool TIconsOnFirstShow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        // Later shows must not repeat the work, nor reach this object while its deletion is
        // pending.
        watched->removeEventFilter(this);
        const QStyle* style = static_cast<QWidget*>(watched)->style();
        for (const Entry& e : std::as_const(FIcons)) {   // the buttons are the page's children
            const QIcon found = QIcon::fromTheme(QLatin1String(e.themeName), style->standardIcon(e.fallback));
            // The style's disabled look of a dark line picture is as dark as the picture itself:
            // a disabled button gets its picture greyed and faded, so that it looks disabled.
            const QPixmap normal = found.pixmap(e.button->iconSize());
            QStyleOption option;
            option.initFrom(e.button);
            const QPixmap grey = style->generatedIconPixmap(QIcon::Disabled, normal, &option);
            QPixmap faded(grey.size());
            faded.setDevicePixelRatio(grey.devicePixelRatio());
            // A new pixmap has undefined content, so it is cleared before the half-transparent
            // drawing.
            faded.fill(Qt::transparent);
            {
                // The block ends the painter before the pixmap is copied into the icon.
                QPainter painter(&faded);
                painter.setOpacity(0.4);
                painter.drawPixmap(0, 0, grey);
            }
            QIcon icon(normal);
            icon.addPixmap(faded, QIcon::Disabled);
            e.button->setIcon(icon);
        }
        // Deletion waits for the event loop, because this object's own method is still running.
        deleteLater();
    }
    return false;
}

// The header belongs to page. closeButton is an output, valid once the function returns;
// connecting its click is left to the caller.
QWidget* PageHeader(QWidget* page, const char* titleName, const QString& title,
                    const char* closeName, QPushButton*& closeButton)
{
    auto* header = new QWidget(page);
    header->setFixedHeight(PageHeaderHeight);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 0, 4, 0);
    layout->setSpacing(0);

    auto* titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QLatin1String(titleName));
    titleLabel->setFont(MakeFont("Calibri", 24, true));
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(titleLabel, 1);

    auto* box = new QWidget(header);
    box->setFixedSize(41, 41);
    auto* boxLayout = new QHBoxLayout(box);
    // Margins of 4 on each side of the 41 pixel box leave exactly the 33 pixels of the button.
    boxLayout->setContentsMargins(4, 4, 4, 4);
    closeButton = new QPushButton(box);
    closeButton->setObjectName(QLatin1String(closeName));
    // The same button as in a web tool tab's header.
    closeButton->setFixedSize(33, 33);
    closeButton->setIcon(QIcon(QStringLiteral(":/main/close.png")));
    closeButton->setIconSize(QSize(24, 24));
    closeButton->setToolTip(QStringLiteral("Close"));
    boxLayout->addWidget(closeButton);
    layout->addWidget(box);
    return header;
}
