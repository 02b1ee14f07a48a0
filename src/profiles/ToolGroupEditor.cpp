// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/ToolGroupEditor.h"

#include "model/uTypes.h"
#include "profiles/ClickLabel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the page of one tool group and turns its clicks and edits into signals. It stores no tool
// itself: the owner reacts to the signals and sends what is to be seen back through the Show
// methods. The chooser button follows the last click, on after a tool and off after the picture or
// the title.
TToolGroupEditor::TToolGroupEditor(int group, QWidget* parent) : QWidget(parent)
{
    // Object names put the group number after the control's kind: "imgG", 2, "Picture".
    auto named = [group](QWidget* control, const char* kind, const char* part, int tag) {
        // For group 2, "lblG" and "Title" give "lblG2Title".
        control->setObjectName(QLatin1String(kind) + QString::number(group) + QLatin1String(part));
        // A tag of 0 means that the control gets no property. The first tool's label in group 2
        // gets 10 * 2 + 3 = 23. Tags are unique only within one kind of control: the name edit and
        // the picture button of group 2 both have 21.
        if (tag > 0)
            control->setProperty("tag", 10 * group + tag);
    };
    setObjectName(QStringLiteral("tshGroup%1").arg(group));

    FPicture = new QLabel(this);
    named(FPicture, "imgG", "Picture", 0);
    FPicture->setFixedSize(48, 48);
    FPicture->setAlignment(Qt::AlignCenter);
    // A child of the picture label that covers it completely. Its transparent background lets the
    // pixmap show through, while the button supplies the click, the keyboard focus and the
    // tooltip.
    auto* image = new QToolButton(FPicture);
    named(image, "sbtG", "Image", tagPicture);
    image->setGeometry(0, 0, 48, 48);
    image->setAutoRaise(true);
    image->setFocusPolicy(Qt::StrongFocus);
    image->setCursor(Qt::PointingHandCursor);
    image->setToolTip(QStringLiteral("Choose a picture for this group"));
    image->setStyleSheet(QStringLiteral("QToolButton { background: transparent; }"));

    FTitle = new TClickLabel(QStringLiteral("Title"), this);
    named(FTitle, "lblG", "Title", tagTitle);
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    for (const int tool : {1, 2}) {
        // Tools count from 1 in names and signals, but from 0 in FTool.
        FTool[tool - 1] = new TClickLabel(QStringLiteral("Tool %1").arg(tool), this);
        named(FTool[tool - 1], "lblG", tool == 1 ? "Tool1" : "Tool2", tool == 1 ? tagTool1 : tagTool2);
    }

    FToolName = new QLineEdit(this);
    named(FToolName, "ledtG", "Title", tagToolName);
    FToolURL = new QLineEdit(this);
    named(FToolURL, "ledtG", "URL", tagToolURL);
    FHelp = new QPushButton(QIcon(QStringLiteral(":/profiles/help.png")), QString(), this);
    named(FHelp, "bbtG", "Help", tagHelp);
    FHelp->setToolTip(QStringLiteral("Choose the tool from the list"));
    FHelp->setEnabled(false);

    // The chooser fills the tool being edited: it is offered once a tool has been clicked.
    connect(image, &QToolButton::clicked, this, [this] {
        // Switched before the signal in all three handlers, so a receiver finds the button in its
        // new state.
        FHelp->setEnabled(false);
        emit PictureClicked();
    });
    connect(FTitle, &TClickLabel::clicked, this, [this] {
        FHelp->setEnabled(false);
        emit TitleClicked();
    });
    for (const int tool : {1, 2})
        connect(FTool[tool - 1], &TClickLabel::clicked, this, [this, tool] {
            FHelp->setEnabled(true);
            emit ToolClicked(tool);
        });
    connect(FHelp, &QPushButton::clicked, this, &TToolGroupEditor::HelpClicked);
    // textChanged also fires for setText, so ShowTool raises these signals like typing does,
    // though only for a text that differs from the one shown.
    connect(FToolName, &QLineEdit::textChanged, this, &TToolGroupEditor::ToolNameEdited);
    connect(FToolURL, &QLineEdit::textChanged, this, &TToolGroupEditor::ToolURLEdited);

    auto* labels = new QVBoxLayout;
    labels->addWidget(FTitle);
    labels->addWidget(FTool[0]);
    labels->addWidget(FTool[1]);
    auto* top = new QHBoxLayout;
    top->addWidget(FPicture, 0, Qt::AlignTop);
    top->addLayout(labels, 1);
    auto* url = new QHBoxLayout;
    url->addWidget(FToolURL, 1);
    url->addWidget(FHelp);
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(QStringLiteral("Description"), FToolName);
    form->addRow(QStringLiteral("URL Link"), url);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(form);
    // Takes up the spare height, which keeps the controls together at the top.
    layout->addStretch();
}

void TToolGroupEditor::ShowPicture(const QPixmap& picture) { FPicture->setPixmap(picture); }

void TToolGroupEditor::ShowTitle(const QString& title) { FTitle->setText(title); }

void TToolGroupEditor::ShowToolName(int tool, const QString& name)
{
    // Any other number is ignored; it would index outside the two labels.
    if (tool == 1 || tool == 2)
        FTool[tool - 1]->setText(name);
}

void TToolGroupEditor::ShowTool(const tyCustomTool& tool)
{
    // ToolNameEdited can go out from here before tool.URL is read. A receiver that writes into the
    // same record must leave its URL alone until the next line has shown it.
    FToolName->setText(tool.Name);
    FToolURL->setText(tool.URL);
}
