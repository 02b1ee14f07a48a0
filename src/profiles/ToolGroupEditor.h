// SPDX-License-Identifier: GPL-3.0-or-later
// One page of custom tools: the group's picture and title, its two tools, and the name and URL
// edits of the tool being edited with the button that takes a tool from the chooser. The four
// group pages are each one of these; the wizard decides what a click or an edit changes.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TClickLabel;
struct tyCustomTool;

class TToolGroupEditor : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TToolGroupEditor)

public:
    // The "tag" property of a control is 10 * group + one of these.
    enum tyPartTag : int {
        tagPicture = 1,
        tagTitle = 2,
        tagTool1 = 3,
        tagTool2 = 4,
        tagHelp = 5,
        tagToolName = 1,   // the edits count apart from the labels
        tagToolURL = 2,
    };

    // group is 1..4; it is part of every object name ("lblG2Title").
    explicit TToolGroupEditor(int group, QWidget* parent = nullptr);

    void ShowPicture(const QPixmap& picture);
    void ShowTitle(const QString& title);
    void ShowToolName(int tool, const QString& name);   // the label of tool 1 or 2
    void ShowTool(const tyCustomTool& tool);            // the name and URL edits

signals:
    // A click on the picture or the title; the chooser button is off until a tool is clicked.
    void PictureClicked();
    void TitleClicked();
    void ToolClicked(int tool);   // 1 or 2
    void HelpClicked();
    void ToolNameEdited(const QString& name);
    void ToolURLEdited(const QString& url);

private:
    QLabel* FPicture = nullptr;
    TClickLabel* FTitle = nullptr;
    std::array<TClickLabel*, 2> FTool{};
    QLineEdit* FToolName = nullptr;
    QLineEdit* FToolURL = nullptr;
    QPushButton* FHelp = nullptr;
};
