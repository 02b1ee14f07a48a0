// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/NetworkParts.h"

#include "InstallLayout.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

INetworkParts*& Registered()
{
    static INetworkParts* parts = nullptr;
    return parts;
}

// The module lies beside the code that loads it: the window program, installed or in a build
// tree, or a library that holds this code. The loader names the main program as it was started
// (maybe by a relative name, or as the program that started it): its folder is taken from the
// system instead.
QString ModuleFile()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&NetworkParts), &info) != 0 && info.dli_fname) {
        const QString file = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QStringLiteral("/" TORVALK_NET_MODULE);
        if (QFileInfo(QFile::decodeName(info.dli_fname)).isAbsolute() && QFileInfo::exists(file))
            return file;
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/" TORVALK_NET_MODULE);
}

}  // namespace

void RegisterNetworkParts(INetworkParts* parts)
{
    if (!Registered())
        Registered() = parts;
}

INetworkParts* NetworkParts(QString* error)
{
    if (Registered())
        return Registered();
    static QString loadError;
    if (loadError.isEmpty()) {
        // Its code registers its parts as it is loaded; it stays loaded.
        const QString file = ModuleFile();
        if (!::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_GLOBAL))
            loadError = QStringLiteral("cannot load the network module: %1").arg(QString::fromLocal8Bit(::dlerror()));
        else if (!Registered())
            loadError = QStringLiteral("%1 is no network module of this program").arg(file);
    }
    if (!Registered() && error)
        *error = loadError;
    return Registered();
}

#include "moc_NetworkParts.cpp"
