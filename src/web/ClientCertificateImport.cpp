// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ClientCertificateImport.h"

#include "gui/PasswordPrompt.h"
#include "gui/uDialogs.h"
#include "web/ClientIdentities.h"

#include <QDir>
#include <QFileInfo>

// Leads the user from picking a PKCS#12 file to an identity in use. ImportPkcs12 checks the
// password and copies the file into the profile's folder; adding the result to the session then
// notifies the profile's open tabs. A refused password leads to another question that shows the
// reason, and cancelling ends without a change.
void ImportClientCertificate(QWidget* parent, const QString& userPath, const QString& profileName)
{
    const QString folder = ClientCertificateFolder(userPath, profileName);
    if (folder.isEmpty()) {
        Dlg::Error(parent, QStringLiteral("Choose or create a profile first: a client certificate belongs to a profile."));
        return;
    }
    const QString file = Dlg::OpenFileName(parent, QStringLiteral("Import a client certificate"), QString(),
                                           QStringLiteral("PKCS#12 files (*.p12 *.pfx);;All files (*)"));
    if (file.isEmpty())
        return;
    const QString question = QStringLiteral("Password of the client certificate file %1").arg(QDir::toNativeSeparators(file));
    QString failure;
    while (true) {
        QByteArray password;
        if (!Dlg::AskPassword(parent, QStringLiteral("Client certificate"), question, failure, &password))
            return;
        tyClientIdentity identity;
        QString stored;
        const bool imported = ImportPkcs12(file, password, folder, &identity, &stored, &failure);
        if (imported) {
            TClientIdentities& session = TClientIdentities::Session();
            // The stored copy counts as handled, so LoadClientIdentities does not ask for its
            // password again in this session.
            session.SetHandled(stored);
            // Remember may be unset. The key is built from the stored copy, not the picked file,
            // because LoadClientIdentities recalls it by that path.
            if (session.SecretSeam().Remember)
                session.SecretSeam().Remember(profileName, Pkcs12SecretKey(profileName, stored), password);
            // Overwritten only now, as Remember above still needed it.
            password.fill('\0');
            session.Add(profileName, identity);
            const QString who = identity.Certificate.subjectDisplayName();
            Dlg::Message(parent, Dlg::Kind::Information,
                         QStringLiteral("The client certificate \"%1\" is offered to the servers that ask for one in the "
                                        "tabs of the profile %2.")
                             .arg(who, profileName));
            return;
        }
        password.fill('\0');
        // A file that cannot be read at all is not worth another password.
        if (!QFileInfo(file).isReadable()) {
            Dlg::Error(parent, failure);
            return;
        }
    }
}
