// SPDX-License-Identifier: GPL-3.0-or-later
// The one route for opening a tool. A click on a tool label, the quick-open palette, the command
// line at start and a later start's request (a link, a desktop shortcut) each name a target,
// profile, system and tool, resolved once; Open picks the profile, selects the system and opens
// the tool: a web tab, or a Java Web Start start that asks first when a link asked for it or
// when it is a production tool and the safeguard is on. The tool label's context menu lives
// here too, as every entry of it opens or names a tool.
#pragma once

#include "launch/OpenRequest.h"
#include "launch/ProductionSafeguard.h"
#include "launch/QuickOpen.h"
#include "model/Folders.h"

#include <QObject>
#include <QStringList>
#include <QString>
#include <QVector>

#include <functional>

class QPoint;
class QTabWidget;
class QWidget;
class TJnlpLauncher;
class TProfileSession;
class TSystemHealth;
class TSystemSelector;
class TWebToolTabs;
struct tyJnlpLaunch;
struct tyToolClick;

// Where a request to open comes from: a label's system is selected already; a link starts a
// Java Web Start tool only once the user agreed.
enum class tyOpenFrom { Label, Palette, Request, Link };

class TToolLauncher : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TToolLauncher)

public:
    // What the launcher works with: the window that owns its questions, the profile session,
    // the system buttons, the page control with its main page, the web tabs and the health
    // checks of the systems.
    struct tyParts {
        QWidget* Window = nullptr;
        TProfileSession* Session = nullptr;
        TSystemSelector* Systems = nullptr;
        QTabWidget* PageControl = nullptr;
        QWidget* MainPage = nullptr;
        TWebToolTabs* WebTabs = nullptr;
        TSystemHealth* Health = nullptr;
    };
    TToolLauncher(const tyParts& parts, const tyFolders& folders, const TSettings& settings, bool safeguardOn,
                  QObject* parent = nullptr);
    ~TToolLauncher() override;

    TJnlpLauncher* Jnlp() const { return FJnlp; }

    // The target of a click on a label of the system selected.
    tyOpenTarget LabelTarget(const tyToolClick& click) const;
    // Finds what a request names: the profile shown as it is shown, another from its file or
    // the last listing of the shared folder. The reason it cannot be carried out (not found,
    // or another profile while web tabs are open); it changes nothing.
    QString Resolve(const tyOpenRequest& request, tyOpenTarget* target) const;
    // Opens the target: picks its profile when another is shown, selects its system (unless it
    // comes from a label of the system selected), and opens or starts its tool.
    void Open(const tyOpenTarget& target, tyOpenFrom from);
    // A request from outside the window (the command line, a later start, a link): waits until
    // the shared folder has been listed, resolves it, then answers: with the reason it cannot be
    // carried out, or once a web tab has opened; a Java Web Start tool, which may ask the user,
    // starts after the answer. A link's reason is shown in a message box as well, after the answer.
    void Request(const tyOpenRequest& request, const std::function<void(const QString& error)>& answer);

    // The entries of the quick-open palette: every tool of every profile, read afresh where a
    // profile changed (an own one by its file, a shared one by the last listing of its folder,
    // never waited on here).
    TPaletteEntries PaletteEntries();
    // What a palette entry names, or why it cannot be opened (for the palette to show).
    QString ResolvePaletteEntry(const tyPaletteEntry& entry, tyOpenTarget* target) const;
    // Opens it, keeping it first among the recent ones.
    void OpenPaletteEntry(const tyPaletteEntry& entry, const tyOpenTarget& target);

    // The tool label's context menu at globalPos.
    void PopupToolMenu(const tyToolClick& click, const QPoint& globalPos);

    // The production safeguard: production tabs carry a band, production Java Web Start tools
    // ask before they start.
    bool Safeguard() const { return FSafeguard.On(); }
    void SetSafeguard(bool on);
    // Whether this profile's production starts go unasked, so that asking again means something.
    bool CanAskAgainForProduction() const;
    void AskAgainForProduction();

    // What the shown profile's answers and descriptor folder are kept by.
    tyProfileKey ProfileKey() const;
    // The browser data folder of a tool's landscape profile: the shown profile's by its key (a
    // shared one apart from an own one of the same name), another one's by its name.
    QString BrowserData(const tyWebTool& tool) const;
    // Signs the shown profile out of all its systems: its web tabs close and its browser session's
    // cookies, cache and credentials go; the status line says so.
    void SignOut();

signals:
    // A line for the status bar.
    void Status(const QString& text);
    // What the configuration menu shows of the safeguard may have changed.
    void SafeguardChanged();
    // Descriptors are being fetched (the tool boxes show it), or no longer.
    void Busy(bool fetching);

private:
    void Launch(const tyOpenTarget& target, tyOpenFrom from);
    void OpenOnEverySystem(const tyToolClick& click);
    // Starts a Java Web Start tool, once the user agreed when it is a production one.
    void StartJavaWebStart(const tyToolResolution& r, bool forceFetch);
    bool ConfirmProduction(const tyToolResolution& r);
    void JavawsFailed(const tyJnlpLaunch& launch, const QString& text);
    void Error(const QString& text);
    // A launch failure: those that come together, or while one is on screen, are said together
    // in one message, after it.
    void LaunchFailed(const QString& text);
    void ShowLaunchFailures();

    tyParts P;
    tyFolders FFolders;
    TSettings FSettings;
    TProductionSafeguard FSafeguard;
    TPaletteCache FPaletteCache;
    TJnlpLauncher* FJnlp;
    QStringList FLaunchFailures;        // said in the next message
    bool FLaunchFailuresQueued = false;
    bool FShowingLaunchFailures = false;
};
