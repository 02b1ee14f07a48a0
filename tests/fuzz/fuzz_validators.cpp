// SPDX-License-Identifier: GPL-3.0-or-later
// The side file of a descriptor's marks: any bytes are read without a crash, what is read is fit
// to go out as header values, and written again it reads back the same.
#include "FuzzTarget.h"
#include "launch/JnlpStore.h"

#include <QNetworkRequest>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = FuzzScratchFolder() + QStringLiteral("a.jnlp.validators");
    FUZZ_CHECK(FuzzWriteFile(file, FuzzBytes(data, size)));
    const tyDescriptorValidators read = ReadValidators(file);
    for (const QByteArray* v : {&read.ETag, &read.LastModified})
        if (!v->isEmpty())
            FUZZ_CHECK(IsHeaderValue(*v));
    FUZZ_CHECK(read.LastModified.isEmpty() || IsHttpDate(read.LastModified));
    QNetworkRequest request;
    MakeConditional(&request, read);
    for (const QByteArray& name : request.rawHeaderList()) {
        const QByteArray value = request.rawHeader(name);
        FUZZ_CHECK(!value.contains('\r') && !value.contains('\n') && !value.contains('\0'));
    }
    FUZZ_CHECK(WriteValidators(file, read));
    FUZZ_CHECK(ReadValidators(file) == read);
    return 0;
}
