// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/TQuickOpenPalette.h"

#include "gui/ToolPicture.h"
#include "gui/uColors.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Filters the tools of the profiles as the user types and reports the one chosen. Popup hands the
// entries to the model and empties the field; a change of the text runs Refilter, which has the
// model filter anew, picks the first row and fits the frame to the result. The field keeps the
// focus, and an event filter turns its keys into moves of the list's current row, a choice or a
// close. Entries are made whole row by row inside the model, so pointers from Shown and Current
// last only until the next filter or Popup.
constexpr int MaxShown = 200;   // more would not help anyone choose
constexpr int PictureSize = 24;
constexpr int SwatchWidth = 6;

// The section picture above a built-in tool's label in its box: the section whose title starts
// nearest to the label's left and lies above it.
QString SectionResource(const QString& labelName)
{
    for (const tyToolBoxDef& box : ToolBoxDefs()) {
        for (const tyToolLabelDef& t : box.Tools) {
            if (labelName != QLatin1String(t.Name))
                continue;
            const tySectionDef* best = nullptr;
            int bestDistance = 0;
            for (const tySectionDef& s : box.Sections) {
                if (s.TitleTop >= t.Top)
                    continue;
                // Sideways plus upward distance: for a label at left 72, top 54, a title at 72, 31
                // counts 23 and one at 400, 31 counts 351. On a tie the section listed first
                // stays.
                const int distance = std::abs(s.TitleLeft - t.Left) + (t.Top - s.TitleTop);
                if (!best || distance < bestDistance) {
                    best = &s;
                    bestDistance = distance;
                }
            }
            if (best)
                return QStringLiteral(":/systems/") + QLatin1String(best->Resource) + QStringLiteral(".png");
        }
    }
    return QString();
}

}  // namespace

class TPaletteModel : public QAbstractListModel {
public:
    explicit TPaletteModel(QString commonPath, QObject* parent)
        : QAbstractListModel(parent), FCommonPath(std::move(commonPath))
    {
    }

    void SetEntries(TPaletteEntries entries, QStringList recent)
    {
        beginResetModel();
        // The same entries as last time (nothing changed on disk) keep their index.
        if (!entries.SameAs(FEntries) || FEntries.isEmpty()) {
            // The move comes first, as the index is built from the member. The two must change
            // together, since the index finds positions in FEntries.
            FEntries = std::move(entries);
            FIndex = TPaletteIndex(FEntries);
        }
        FRecent = std::move(recent);
        // The old rows mean nothing for the new entries. The list stays empty until Filter runs,
        // which Popup sees to through Refilter.
        FShown.clear();
        FRows.clear();
        endResetModel();
    }
    void Filter(const QString& typed)
    {
        beginResetModel();
        FShown = FIndex.Filter(typed, FRecent, MaxShown);
        // Emptied before the resize, which alone would keep the entries made for the former rows
        // and show them at the new ones.
        FRows.clear();
        FRows.resize(size_t(FShown.size()));
        endResetModel();
    }
    // A row's entry, made whole when first asked for (the list asks for the rows it paints).
    const tyPaletteEntry* At(int row) const
    {
        if (row < 0 || row >= FShown.size())
            return nullptr;
        // FShown turns the row into a position in FEntries: with FShown 7, 2 the first row shows
        // entry 7.
        std::optional<tyPaletteEntry>& e = FRows[size_t(row)];
        if (!e)
            e = FEntries[FShown[row]];
        return &*e;
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(FShown.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const tyPaletteEntry* e = At(index.row());
        if (!e)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return e->Text();
        case Qt::AccessibleTextRole:
            return QStringLiteral("%1, %2 (%3), %4").arg(e->Profile, e->System, e->Role, e->Tool.Label);
        case Qt::ToolTipRole:
            return QStringLiteral("%1 of %2, %3").arg(e->Tool.Label, e->System, e->Role);
        case Qt::DecorationRole:
            return Decoration(*e);
        default:
            return {};
        }
    }

private:
    // The system's colour as a bar, then the tool's picture.
    QPixmap Decoration(const tyPaletteEntry& e) const
    {
        const QString picture = e.Tool.Tag >= FirstCustomToolTag ? FCommonPath + e.PictureFile : SectionResource(e.Tool.LabelName);
        // Rows with the same colour and picture share one drawn pixmap, kept as long as the model,
        // across filters and new entries.
        const QString key = QString::number(e.Color) + QLatin1Char('|') + picture;
        auto it = FDecorations.constFind(key);
        if (it != FDecorations.constEnd())
            return *it;
        QPixmap pixmap(SwatchWidth + 4 + PictureSize, PictureSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.fillRect(0, 0, SwatchWidth, PictureSize, ColorToQColor(e.Color));
        const QPixmap tool = LoadToolPicture(picture, QStringLiteral(":/systems/tools.png"))
                                 .scaled(PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Scaling keeps the proportions, so a 48 by 24 picture becomes 24 by 12 and is drawn 6
        // lower to sit in the middle.
        painter.drawPixmap(SwatchWidth + 4, (PictureSize - tool.height()) / 2, tool);
        painter.end();
        FDecorations.insert(key, pixmap);
        return pixmap;
    }

    QString FCommonPath;
    TPaletteEntries FEntries;
    TPaletteIndex FIndex;
    QStringList FRecent;
    QVector<int> FShown;
    mutable std::vector<std::optional<tyPaletteEntry>> FRows;
    mutable QHash<QString, QPixmap> FDecorations;
};

TQuickOpenPalette::TQuickOpenPalette(QWidget* parent, QString commonPath) : QFrame(parent)
{
    setObjectName(QStringLiteral("frmQuickOpen"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Quick open"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    FField = new QLineEdit(this);
    FField->setObjectName(QStringLiteral("edtQuickOpen"));
    FField->setPlaceholderText(QStringLiteral("Profile, system, role or tool…"));
    FField->setAccessibleName(QStringLiteral("Find a tool"));
    FField->setClearButtonEnabled(true);
    FList = new QListView(this);
    FList->setObjectName(QStringLiteral("lstQuickOpen"));
    FList->setAccessibleName(QStringLiteral("Tools"));
    FList->setFocusPolicy(Qt::NoFocus);   // the field keeps the focus; Up and Down move the list
    FList->setUniformItemSizes(true);
    FList->setIconSize(QSize(SwatchWidth + 4 + PictureSize, PictureSize));
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FModel = new TPaletteModel(std::move(commonPath), this);
    FList->setModel(FModel);
    FMessage = new QLabel(this);
    FMessage->setObjectName(QStringLiteral("lblQuickOpenMessage"));
    FMessage->setWordWrap(true);
    FMessage->setTextFormat(Qt::PlainText);
    FMessage->hide();
    layout->addWidget(FField);
    layout->addWidget(FList, 1);
    layout->addWidget(FMessage);
    // Hidden explicitly, or it would appear together with its parent.
    hide();

    connect(FField, &QLineEdit::textChanged, this, &TQuickOpenPalette::Refilter);
    connect(FList, &QListView::activated, this, [this] { ChooseCurrent(); });
    FField->installEventFilter(this);
    // Resizes of the parent reach eventFilter this way. The parent may not be null, as Place
    // measures it too.
    parent->installEventFilter(this);
    // A click elsewhere closes the palette, as the focus leaves it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // now is null when no widget of the application has the focus, as after a switch to
        // another program; the palette then stays open.
        if (isVisible() && now && now != this && !isAncestorOf(now))
            Close();
    });
}

void TQuickOpenPalette::Popup(TPaletteEntries entries, QStringList recent)
{
    // A Popup while already open keeps the widget noted first; otherwise the field itself could be
    // noted as the place to return to.
    if (!isVisible())
        FFocusBefore = QApplication::focusWidget();
    FModel->SetEntries(std::move(entries), std::move(recent));
    FMessage->hide();
    FField->clear();
    // clear reports a change only when there was text, so the filter is run here as well; without
    // it a field already empty would leave the list empty.
    Refilter();
    Place();
    show();
    raise();
    FField->setFocus(Qt::ShortcutFocusReason);
}

void TQuickOpenPalette::ShowMessage(const QString& text)
{
    // The message lasts until the next change of the text, as Refilter writes to the same label;
    // an empty text hides it.
    FMessage->setText(text);
    FMessage->setVisible(!text.isEmpty());
    Place();
}

void TQuickOpenPalette::Close()
{
    if (!isVisible())
        return;
    // Hidden first, so that the focusChanged handler finds the palette invisible when the focus
    // goes back and does not close it again.
    hide();
    if (FFocusBefore)
        FFocusBefore->setFocus(Qt::OtherFocusReason);
}

QVector<const tyPaletteEntry*> TQuickOpenPalette::Shown() const
{
    QVector<const tyPaletteEntry*> shown;
    for (int row = 0; row < FModel->rowCount(); ++row)
        shown.append(FModel->At(row));
    return shown;
}

const tyPaletteEntry* TQuickOpenPalette::Current() const { return FModel->At(FList->currentIndex().row()); }

void TQuickOpenPalette::Refilter()
{
    FModel->Filter(FField->text());
    // Something typed that nothing matches says so, rather than leaving an empty list.
    const bool none = FModel->rowCount() == 0 && !FField->text().trimmed().isEmpty();
    FList->setVisible(!none);
    FMessage->setText(none ? QStringLiteral("No tool matches") : QString());
    FMessage->setVisible(none);
    if (FModel->rowCount() > 0)
        FList->setCurrentIndex(FModel->index(0));
    if (isVisible())
        Place();
}

void TQuickOpenPalette::Place()
{
    // As wide as a long entry needs, as high as the entries shown (up to twelve rows).
    const QWidget* p = parentWidget();
    // The parent's width less 40, held between 200 and 560: 500 gives 460, 1000 gives 560.
    const int w = std::min(560, std::max(200, p->width() - 40));
    const int row = std::max(FList->sizeHintForRow(0), FList->fontMetrics().height() + 4);
    const int rows = std::clamp(FModel->rowCount(), 1, 12);
    const int listHeight = rows * row + 2 * FList->frameWidth();
    // Fixed before sizeHint is read below, which adds up the layout with this height in it.
    FList->setFixedHeight(listHeight);
    const int h = std::min(std::max(80, p->height() - 16), sizeHint().height());
    setGeometry((p->width() - w) / 2, 8, w, h);
}

void TQuickOpenPalette::ChooseCurrent()
{
    // Emits without closing, so that the receiver can either Close or explain with ShowMessage.
    // The reference points into the model's rows: a receiver that runs Popup or changes the text
    // must copy the entry first.
    if (const tyPaletteEntry* e = Current())
        emit Chosen(*e);
}

bool TQuickOpenPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        Place();
    if (watched == FField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int rows = FModel->rowCount();
        const int row = FList->currentIndex().row();
        auto moveTo = [&](int r) {
            if (rows > 0)
                FList->setCurrentIndex(FModel->index(std::clamp(r, 0, rows - 1)));
            return true;
        };
        // One row less than fits, so that a row stays in sight across a page: a height of 240 with
        // rows of 20 gives 11. The inner max keeps the divisor above zero when there is no row to
        // measure.
        const int page = std::max(1, FList->viewport()->height() / std::max(1, FList->sizeHintForRow(0)) - 1);
        switch (key->key()) {
        case Qt::Key_Down:
            return moveTo(row + 1);
        case Qt::Key_Up:
            return moveTo(row - 1);
        case Qt::Key_PageDown:
            return moveTo(row + page);
        case Qt::Key_PageUp:
            return moveTo(row - page);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ChooseCurrent();
            return true;
        case Qt::Key_Escape:
            Close();
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}
