// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The kernel writes blanks, tabs, new lines and backslashes in paths as \ooo octal escapes.
QString Unescape(const QString& field)
{
    // Escapes stand for single bytes, so the work is done on UTF-8 bytes and decoded once at the
    // end: a character of several bytes may arrive as several escapes.
    QByteArray in = field.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Needs three more characters after the backslash: "\040" is 32, a blank. A backslash
        // without a valid octal number below 256 after it is copied as it stands.
        if (in[i] == '\\' && i + 3 < in.size()) {
            const QByteArray oct = in.mid(i + 1, 3);
            bool ok = false;
            const int value = oct.toInt(&ok, 8);
            if (ok && value < 256) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(in[i]);
    }
    return QString::fromUtf8(out);
}

// A prefix counts only when a slash follows it, so "/mnt/usb" does not hold "/mnt/usb2/a". The
// index is in range because the equal case is settled first. The root ends in its own slash and
// needs the separate test.
bool IsUnder(const QString& path, const QString& mountPoint)
{
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == mountPoint
        || (path.startsWith(mountPoint) && path.at(mountPoint.size()) == QLatin1Char('/'));
}

}  // namespace

QString ReadMountInfo()
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    return table.open(QIODevice::ReadOnly) ? QString::fromUtf8(table.readAll()) : QString();
}

QList<tyMountEntry> ParseMountInfo(const QString& text)
{
    // id parent major:minor root mount-point options [optional...] - fstype source super-options
    QList<tyMountEntry> mounts;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The number of optional fields varies, so the lone "-" is searched for after the six
        // fixed ones. In "41 28 8:17 / /media/stick rw shared:5 - vfat /dev/sdb1 rw" it is field
        // 7, which makes field 8 the type and field 9 the source.
        const qsizetype dash = f.indexOf(QStringLiteral("-"), 6);
        if (f.size() < 6 || dash < 0 || dash + 1 >= f.size())
            continue;
        tyMountEntry m;
        m.MajorMinor = f.at(2);
        m.MountPoint = Unescape(f.at(4));
        // IsUnder expects the slash right after the mount point, so one at its end would break the
        // match; the size test spares the root.
        if (m.MountPoint.size() > 1 && m.MountPoint.endsWith(QLatin1Char('/')))
            m.MountPoint.chop(1);
        m.FsType = f.at(dash + 1);
        if (dash + 2 < f.size())
            m.Source = Unescape(f.at(dash + 2));
        if (!m.MountPoint.startsWith(QLatin1Char('/')))
            continue;
        mounts.append(m);
    }
    return mounts;
}

// The result points into mounts, so it holds only while that list lives unchanged. For
// "/media/stick/a", "/" (1 character) gives way to "/media/stick" (12).
const tyMountEntry* FindMount(const QList<tyMountEntry>& mounts, const QString& path)
{
    const tyMountEntry* best = nullptr;
    for (const tyMountEntry& m : mounts) {
        if (IsUnder(path, m.MountPoint) && (!best || m.MountPoint.size() >= best->MountPoint.size()))
            best = &m;
    }
    return best;
}

bool IsNetworkFileSystem(const tyMountEntry& mount)
{
    static const QSet<QString> network = {
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"), QStringLiteral("afs"), QStringLiteral("coda"),
        QStringLiteral("ceph"), QStringLiteral("glusterfs"), QStringLiteral("lustre"),
        QStringLiteral("9p"), QStringLiteral("davfs"),
    };
    // fuse mounts name their helper after "fuse."; these reach other machines.
    static const QSet<QString> fuseNetwork = {
        QStringLiteral("sshfs"), QStringLiteral("rclone"), QStringLiteral("s3fs"),
        QStringLiteral("gvfsd-fuse"), QStringLiteral("curlftpfs"), QStringLiteral("davfs2"),
        QStringLiteral("glusterfs"), QStringLiteral("ceph-fuse"), QStringLiteral("gcsfuse"),
        QStringLiteral("goofys"), QStringLiteral("smbnetfs"), QStringLiteral("httpfs2"),
        QStringLiteral("onedriver"), QStringLiteral("kio-fuse"),
    };
    const QString type = mount.FsType.toLower();
    if (network.contains(type))
        return true;
    // "fuse.sshfs" is looked up as "sshfs". A helper that is not in the set is answered with false
    // here, without a look at the source.
    if (type.startsWith(QLatin1String("fuse.")))
        return fuseNetwork.contains(type.mid(5));
    // Older sshfs versions mount as plain "fuse" and name themselves in the source.
    return (type == QLatin1String("fuse") || type == QLatin1String("fuseblk"))
        && mount.Source.startsWith(QLatin1String("sshfs"));
}

bool IsRemovableMount(const tyMountEntry& mount, const QString& sysRoot)
{
    QString dir = sysRoot + QStringLiteral("/dev/block/") + mount.MajorMinor;
    // Some file systems (btrfs) report an anonymous device number; the source names the device.
    if (!QFileInfo::exists(dir) && mount.Source.startsWith(QLatin1String("/dev/")))
        dir = sysRoot + QStringLiteral("/class/block/") + QFileInfo(mount.Source).fileName();
    // Resolves the sysfs link to the device's real folder, which the step up to the parent below
    // depends on. It is empty when nothing exists there, and the mount then counts as not
    // removable.
    QString device = QFileInfo(dir).canonicalFilePath();
    if (device.isEmpty())
        return false;
    // "removable" belongs to the whole disk; a partition is a folder inside it.
    if (QFileInfo::exists(device + QStringLiteral("/partition")))
        device = QFileInfo(device).path();
    QFile removable(device + QStringLiteral("/removable"));
    if (!removable.open(QIODevice::ReadOnly))
        return false;
    // The kernel ends the value with a line break, hence the trim.
    return removable.readAll().trimmed() == "1";
}

bool IsPortableLocation(const QString& path, const QString& mountInfoText, const QString& sysRoot)
{
    const QList<tyMountEntry> mounts = ParseMountInfo(mountInfoText);
    // Links are resolved first, so the drive that really holds the folder is judged. A path that
    // does not exist has no canonical form and is matched by its absolute one.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const tyMountEntry* mount = FindMount(mounts, QDir::cleanPath(canonical.isEmpty() ? QDir(path).absolutePath() : canonical));
    return mount && (IsNetworkFileSystem(*mount) || IsRemovableMount(*mount, sysRoot));
}
