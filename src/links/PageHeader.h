// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces the fixed pages (Hints, Web) share: their header, and icons looked up late.
#pragma once

#include <QList>
#include <QObject>
#include <QStyle>

class QLabel;
class QPushButton;
class QWidget;

// The icons of a page's buttons, from the icon theme or else the style, are looked up as the
// page is first shown: both pages start hidden, and the lookup is a noticeable share of the
// program's start-up.
class TIconsOnFirstShow : public QObject {
public:
    explicit TIconsOnFirstShow(QWidget* page);
    void Add(QPushButton* button, const char* themeName, QStyle::StandardPixmap fallback);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPushButton* button;
        const char* themeName;
        QStyle::StandardPixmap fallback;
    };
    QList<Entry> FIcons;
};

inline constexpr int PageHeaderHeight = 41;

// Header of a fixed page: the title at the left, the close button in a 41 x 41 box at the right.
QWidget* PageHeader(QWidget* page, const char* titleName, const QString& title,
                    const char* closeName, QPushButton*& closeButton);
