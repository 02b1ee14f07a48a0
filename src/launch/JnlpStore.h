// SPDX-License-Identifier: GPL-3.0-or-later
// Java Web Start descriptors kept per profile and SID: where they lie, how a server's answer is
// checked and stored, and the texts of a failed launch. No windows here.
#pragma once

#include <QByteArray>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// A descriptor larger than this is refused: no real descriptor comes near it.
inline constexpr qint64 MaxDescriptorSize = 10 * 1024 * 1024;
// The whole fetch, from the request to the last byte, may take this long: a server that keeps
// the answer open and sends a byte now and then is given up as well.
inline constexpr int DescriptorTimeoutMs = 30 * 1000;

// A check of a stored descriptor on launch may take this long before the stored copy is used.
inline constexpr int DescriptorCheckTimeoutMs = 3 * 1000;

struct tyJnlpPaths {
    QString Folder;       // the profile's descriptor folder, with a trailing "/"
    QString File;         // Folder + SID + "_" + descriptor name
    QString Validators;   // File + ".validators": what the server said identifies that version
};

// The server's marks of a stored descriptor's version, sent back in a conditional request.
struct tyDescriptorValidators {
    QByteArray ETag;
    QByteArray LastModified;
    bool operator==(const tyDescriptorValidators&) const = default;
};

// The part of the URL after its last "/", ":" or "\".
QString JnlpDescriptorName(const QString& url);

// The folder below the user folder that holds the descriptor folders of shared profiles.
inline const QString SharedDescriptorFolder = QStringLiteral("Shared profiles");

// Folder named like the profile's file (blanks as "_"), file SID + "_" + descriptor name; for a
// shared profile (sharedProfile, profilName its file's base name) inside SharedDescriptorFolder,
// so that it never shares an own profile's. Neither the profile name, the SID nor the URL can
// lead outside userPath + folder. False when the profile name leaves no usable folder name.
bool JnlpPaths(const QString& userPath, const QString& profilName, const QString& sid,
               const QString& url, tyJnlpPaths* paths, bool sharedProfile = false);

// The functions that take a network request or reply are in the network module (net/,
// see launch/NetworkParts.h).

// Applies the client settings used for every descriptor fetch (no proxy, redirects only to
// equally safe schemes, time limit).
void ConfigureDescriptorClient(QNetworkAccessManager* http);
// GET request with the fixed headers and without cookies.
QNetworkRequest DescriptorRequest(const QUrl& url);

// True when the body's root element is "jnlp".
bool IsJnlpDocument(const QByteArray& body);
// The body split at CR, LF or CR LF, every line followed by CR LF.
QByteArray ToCrLfLines(const QByteArray& body);
// Writes the lines of body atomically: on failure no file (or the old one) stays.
bool WriteDescriptor(const QString& path, const QByteArray& body, QString* error = nullptr);

// Watches a running descriptor fetch: refuses an oversized answer early and ends the fetch when
// it has not finished within timeLimitMs.
void LimitDescriptorReply(QNetworkReply* reply, int timeLimitMs = DescriptorTimeoutMs);
// The side file beside a descriptor: "ETag: ..." and "Last-Modified: ..." lines. A missing or
// unreadable file gives empty marks, and so does a spoilt one: larger than a side file gets, or
// with a mark that is no valid header value (IsHeaderValue), which is never sent.
tyDescriptorValidators ReadValidators(const QString& path);
// Whether value may go out as an HTTP header value: not empty, at most MaxValidatorBytes, of
// visible characters, blanks and bytes from 0x80 up; no control byte, no line break.
bool IsHeaderValue(const QByteArray& value);
// Whether value is an HTTP date in its one fixed form ("Sun, 01 Nov 2026 00:00:00 GMT"), which is
// what a stored Last-Modified must be to be sent back.
bool IsHttpDate(const QByteArray& value);
inline constexpr int MaxValidatorBytes = 1024;
// Writes the marks atomically; with neither mark the side file is removed.
bool WriteValidators(const QString& path, const tyDescriptorValidators& validators);
// The marks a reply carries; one that is no valid header value is left out.
tyDescriptorValidators ReplyValidators(const QNetworkReply* reply);
// Adds If-None-Match and If-Modified-Since for the marks that are known.
void MakeConditional(QNetworkRequest* request, const tyDescriptorValidators& validators);

// Checks a finished reply and stores its body at path. On failure returns false with the text to
// show, which always names the URL.
bool StoreDescriptorReply(QNetworkReply* reply, const QString& path, QString* error);

// What a Java tool lacks when the profile names no javaws. The wizard shows the same text on its
// first page, where the user can search for one or pick it.
// What to do when the profile's javaws is not there (any more): the package that brings one and
// where to choose it.
QString MissingJavawsAdvice();
QString NoJavaWebStartMessage();

// Message for a javaws that ended with a non-zero exit code soon after its start.
QString JavawsExitMessage(const QString& toolName, int exitCode, const QByteArray& output);

// Message for a failed start of program with document (shell result code 32 or less).
QString LaunchFailureMessage(int code, const QString& program, const QString& document);
