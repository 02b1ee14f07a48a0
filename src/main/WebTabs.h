// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the web tool tabs that needs the web engine (the browser, page source, forms,
// print preview and zone icons) lives in the web module, libtorvalk_web.so beside the
// executable, so that the program starts without mapping the engine. The main window loads the
// module with its first web tab; the module registers its factory as it is loaded. Tests and
// benchmarks link the web code in, which registers the factory before main().
#pragma once

#include <QLatin1String>
#include <QString>
#include <QWidget>

#include <memory>

class TfrmMain;
struct tyWebTool;

class IWebTabs {
public:
    IWebTabs() = default;
    IWebTabs(const IWebTabs&) = delete;
    IWebTabs& operator=(const IWebTabs&) = delete;
    virtual ~IWebTabs() = default;

    // A new tab for the tool, numbered ++FNbWebBrowser, brought to the front.
    virtual void Open(const tyWebTool& tool) = 0;
    // What the window's members of the same meaning do for tab n.
    virtual void Print(int n) = 0;
    virtual void ShowSource(int n) = 0;
    virtual void ShowForms(int n) = 0;
    virtual void DownloadComplete(int n) = 0;
    virtual void DocumentComplete(int n) = 0;
};

// Every part of tab n is named by its role followed by n; its buttons and browser carry n, its
// sheet the tool ID, in this property.
inline constexpr const char* TagProperty = "tag";

// The part of tab n with the given role below root, or null.
template <class T>
T* Part(const QWidget* root, const char* role, int n)
{
    return root->findChild<T*>(QLatin1String(role) + QString::number(n));
}

using WebTabsFactory = std::unique_ptr<IWebTabs> (*)(TfrmMain& window);
void RegisterWebTabsFactory(WebTabsFactory factory);
// Loads the web module beside the executable unless a factory is registered already; false,
// with the reason in *error, when the module cannot be loaded or registers nothing.
bool LoadWebModule(QString* error);
