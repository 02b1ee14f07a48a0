// SPDX-License-Identifier: GPL-3.0-or-later
// The test servers' reading of a request as its bytes come over a connection.
#pragma once

#include <QByteArray>
#include <QList>

struct tyHttpRequest {
    QByteArray Method;
    QByteArray Target;   // as sent, the query included
    QByteArray Head;     // the request line and the header lines
    QByteArray Body;     // Content-Length bytes
    // The target without its query.
    QByteArray Path() const { return Target.contains('?') ? Target.left(Target.indexOf('?')) : Target; }
};

// Takes the first request out of buffer once it has come whole (head and body); false, leaving
// buffer as it is, while it has not.
inline bool TakeHttpRequest(QByteArray* buffer, tyHttpRequest* request)
{
    const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QByteArray head = buffer->left(headEnd);
    qsizetype length = 0;
    for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    if (buffer->size() < headEnd + 4 + length)
        return false;
    const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
    *request = {first.value(0), first.value(1), head, buffer->mid(headEnd + 4, length)};
    buffer->remove(0, headEnd + 4 + length);
    return true;
}
