// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/TSystemSelector.h"

#include "gui/FocusChain.h"
#include "gui/Fonts.h"
#include "gui/uColors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int PanelWidth = 840;
constexpr int PanelHeight = 120;
constexpr int MainButtonWidth = 80;
constexpr int MainButtonHeight = 40;
constexpr int MainButtonTop = 10;
constexpr int ChildButtonWidth = 40;
constexpr int ChildButtonHeight = 20;

struct tyPlace {
    int Top = 0;
    int Left = 0;   // offset from the main button's left edge
};

// Row n: places of children 1..n under their main button; rows of three, each row centred.
constexpr tyPlace ChildButtonLayout[MaxShownChild + 1][MaxShownChild] = {
    {},
    {{50, 20}},
    {{50, 0}, {50, 40}},
    {{50, 0}, {50, 40}, {70, 20}},
    {{50, 0}, {50, 40}, {70, 0}, {70, 40}},
    {{50, -20}, {50, 20}, {50, 60}, {70, 0}, {70, 40}},
    {{50, -20}, {50, 20}, {50, 60}, {70, -20}, {70, 20}, {70, 60}},
    {{50, -20}, {50, 20}, {50, 60}, {70, -20}, {70, 20}, {70, 60}, {90, 20}},
    {{50, -20}, {50, 20}, {50, 60}, {70, -20}, {70, 20}, {70, 60}, {90, 0}, {90, 40}},
    {{50, -20}, {50, 20}, {50, 60}, {70, -20}, {70, 20}, {70, 60}, {90, -20}, {90, 20}, {90, 60}},
};

// A system button with a light in its top right corner: a filled green circle when the system
// answered at the last check, a red square with a cross when it did not, a hollow grey ring
// while unknown. Shape and mark differ as well as colour, and a light and a dark outline keep
// it visible on any button colour.
class TSystemButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    void SetHealth(const tyHealth& health, const QUrl& url, int timeLimitMs)
    {
        FHealth = health;
        FUrl = url;
        FTimeLimitMs = timeLimitMs;
        update();
    }
    tyHealth::State State() const { return FHealth.Status; }

protected:
    bool event(QEvent* event) override
    {
        // The tooltip says how long ago, as of when it is shown.
        if (event->type() == QEvent::ToolTip && !text().isEmpty()) {
            const QString when = FHealth.Status == tyHealth::State::Unknown
                                     ? QStringLiteral("not checked")
                                     : HealthText(FHealth, FUrl, QDateTime::currentDateTime(), FTimeLimitMs);
            setToolTip(text() + QStringLiteral(": ") + when);
        }
        return QToolButton::event(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QToolButton::paintEvent(event);
        if (text().isEmpty())
            return;
        const int d = height() >= 30 ? 9 : 7;
        const QRectF r(width() - d - 2, 2, d, d);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen halo(Qt::white, 3);
        QPen line(Qt::black, 1);
        switch (FHealth.Status) {
        case tyHealth::State::Up:
            for (const QPen& pen : {halo, line}) {
                p.setPen(pen);
                p.setBrush(QColor(0, 160, 0));
                p.drawEllipse(r);
            }
            break;
        case tyHealth::State::Down:
            for (const QPen& pen : {halo, line}) {
                p.setPen(pen);
                p.setBrush(QColor(200, 0, 0));
                p.drawRect(r);
            }
            p.setPen(QPen(Qt::white, 1.5));
            p.drawLine(r.topLeft() + QPointF(2, 2), r.bottomRight() - QPointF(2, 2));
            p.drawLine(r.topRight() + QPointF(-2, 2), r.bottomLeft() + QPointF(2, -2));
            break;
        case tyHealth::State::Unknown:
            p.setBrush(Qt::NoBrush);
            p.setPen(halo);
            p.drawEllipse(r);
            p.setPen(QPen(QColor(128, 128, 128), 1.5));
            p.drawEllipse(r);
            break;
        }
    }

private:
    tyHealth FHealth;
    QUrl FUrl;
    int FTimeLimitMs = 0;
};

}  // namespace

TSystemSelector::TSystemSelector(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlSID"));
    setGeometry(0, 0, PanelWidth, PanelHeight);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    // The main buttons are made now, an engine's button when a profile first shows it: most
    // profiles have few engines, and sixty buttons made up front slow the start.
    const QFont mainFont = MakeFont("Verdana", 32, true);
    for (int m = 1; m <= MaxSystem; ++m) {
        QToolButton* b = MakeButton(QStringLiteral("sbtSID00") + QString::number(m), mainFont, MainButtonWidth,
                                    MainButtonHeight);
        b->move(0, MainButtonTop);
        FsbtSID[m - 1] = b;
    }
}

QToolButton* TSystemSelector::MakeButton(const QString& name, const QFont& font, int width, int height)
{
    auto* b = new TSystemButton(this);
    b->setObjectName(name);
    b->setFont(font);
    b->resize(width, height);
    b->setCheckable(true);
    b->setAutoExclusive(false);   // one group, but all may be up
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::StrongFocus);
    b->installEventFilter(this);   // the arrow keys
    b->hide();
    connect(b, &QToolButton::clicked, this, [this, b] { SystemButtonClicked(b); });
    return b;
}

QToolButton* TSystemSelector::ChildButton(int m, int c)
{
    QToolButton*& b = FsbtChild[m - 1][c - 1];
    if (b)
        return b;
    b = MakeButton(QStringLiteral("sbtSID") + QString::number(m) + QLatin1Char('0') + QString::number(c),
                   MakeFont("Verdana", 13, true), ChildButtonWidth, ChildButtonHeight);
    // Tab goes from a main button through its engines to the next main button, as if all had
    // been made together.
    QList<QWidget*> chain;
    for (QToolButton* e : FsbtChild[m - 1])
        if (e)
            chain.append(e);
    PlaceInFocusChain(FsbtSID[m - 1], chain);
    return b;
}

bool TSystemSelector::BuildSystemButtons(const tyProfil& profil)
{
    const tyLandscape& l = profil.LandscapeType;
    const int n = int(l.SBX) + int(l.DEV) + int(l.QAS) + int(l.PPR) + int(l.PRD) + int(l.SLD);
    // A profile with systems but no role flag has no spacing of its own: give it the six-slot
    // spacing, in which any of the six systems fits inside the panel.
    const int slotCount = n > 0 ? n : MaxSystem;
    const int gap = (PanelWidth - 120 * slotCount) / (2 * slotCount);

    int x = 0;
    bool first = true;
    for (int m = 1; m <= MaxSystem; ++m) {
        x += gap + 20;
        QToolButton* b = FsbtSID[m - 1];
        const tyMainSytem& sys = profil.Systems[size_t(m - 1)];
        if (sys.SID.isEmpty()) {
            b->hide();
            b->setText(QString());
            for (QToolButton* c : FsbtChild[m - 1]) {
                if (c) {
                    c->hide();
                    c->setText(QString());
                }
            }
            continue;
        }
        b->move(x, MainButtonTop);
        b->setText(sys.SID);
        SetTextColor(b, sys.Color);
        b->show();
        if (first) {
            first = false;
            sbtSIDClick(b);
        }
        // Rows exist for 0 to 9 children; a larger or negative count never reaches past them.
        const int row = std::clamp(int(sys.NbChild), 0, MaxShownChild);
        for (int c = 1; c <= MaxShownChild; ++c) {
            QToolButton* cb = c <= row ? ChildButton(m, c) : FsbtChild[m - 1][c - 1];
            if (!cb)
                continue;
            if (c <= row) {
                const tyChildSystem& child = sys.Child[size_t(c - 1)];
                const tyPlace& p = ChildButtonLayout[row][c - 1];
                cb->setText(child.SID);
                SetTextColor(cb, child.Color);
                cb->move(x + p.Left, p.Top);
                cb->show();
            } else {
                cb->setText(QString());
                cb->hide();
            }
        }
        x += MainButtonWidth + 20 + gap;
    }
    return !first;
}

void TSystemSelector::SystemButtonClicked(QToolButton* button)
{
    if (button->isChecked())
        ShowPressed(button);
    sbtSIDClick(button);
}

void TSystemSelector::ShowPressed(QToolButton* button)
{
    button->setChecked(true);
    for (int m = 0; m < MaxSystem; ++m) {
        if (FsbtSID[m] != button)
            FsbtSID[m]->setChecked(false);
        for (QToolButton* c : FsbtChild[m])
            if (c && c != button)
                c->setChecked(false);
    }
}

void TSystemSelector::sbtSIDClick(QToolButton* button)
{
    const QString s = button->objectName().mid(6);
    if (s.size() != 3)
        return;
    const int first = s.at(0).digitValue();
    const int third = s.at(2).digitValue();
    if (first == 0) {
        FNoSystem = third;
        FNoSubSystem = 0;
    } else {
        FNoSystem = first;
        FNoSubSystem = third;
    }
    emit SystemSelected(FNoSystem, FNoSubSystem);
}

QList<QToolButton*> TSystemSelector::ShownButtons(bool mainOnly) const
{
    QList<QToolButton*> shown;
    for (int m = 0; m < MaxSystem; ++m) {
        if (!FsbtSID[m]->isHidden())
            shown.append(FsbtSID[m]);
        if (!mainOnly)
            for (QToolButton* c : FsbtChild[m])
                if (c && !c->isHidden())
                    shown.append(c);
    }
    return shown;
}

bool TSystemSelector::Select(int noSystem, int noSubSystem)
{
    if (noSystem < 1 || noSystem > MaxSystem || noSubSystem < 0 || noSubSystem > MaxShownChild)
        return false;
    QToolButton* b = Button(HealthKey(noSystem, noSubSystem));
    if (!b || b->isHidden())
        return false;
    ShowPressed(b);
    FNoSystem = noSystem;
    FNoSubSystem = noSubSystem;
    emit SystemSelected(FNoSystem, FNoSubSystem);
    return true;
}

bool TSystemSelector::SelectShown(int k)
{
    const QList<QToolButton*> mains = ShownButtons(true);
    if (k < 1 || k > mains.size())
        return false;
    QToolButton* b = mains.at(k - 1);
    b->setFocus(Qt::ShortcutFocusReason);
    b->setChecked(true);
    SystemButtonClicked(b);
    return true;
}

bool TSystemSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int step = key == Qt::Key_Right || key == Qt::Key_Down ? 1 : key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 0;
    if (step == 0)
        return QWidget::eventFilter(watched, event);
    const QList<QToolButton*> shown = ShownButtons(false);
    const qsizetype at = shown.indexOf(static_cast<QToolButton*>(watched));
    if (at >= 0 && !shown.isEmpty())
        shown.at((at + step + shown.size()) % shown.size())->setFocus(Qt::TabFocusReason);
    return true;
}

QToolButton* TSystemSelector::Button(int key) const
{
    const int m = key / 10, c = key % 10;
    if (m < 1 || m > MaxSystem)
        return nullptr;
    return c == 0 ? FsbtSID[m - 1] : FsbtChild[m - 1][c - 1];
}

void TSystemSelector::SetHealth(int key, const tyHealth& health, const QUrl& url, int timeLimitMs)
{
    if (auto* b = static_cast<TSystemButton*>(Button(key)))
        b->SetHealth(health, url, timeLimitMs);
}

void TSystemSelector::ClearHealth()
{
    for (int m = 1; m <= MaxSystem; ++m)
        for (int c = 0; c <= MaxShownChild; ++c)
            SetHealth(HealthKey(m, c), tyHealth(), QUrl(), 0);
}
