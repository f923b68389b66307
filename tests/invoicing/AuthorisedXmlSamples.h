#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Authorised NF-e XML files as the outside emitter writes them, made by the tests.
namespace invoicing_testing {

inline const QString kAccessKey = QStringLiteral("35240311222333000181550010000001231000001234");

// An NF-e with its authorisation protocol: the number, the status and the key as given.
inline QByteArray authorisedXml(const QString& number, const QString& status = QStringLiteral("Autorizado o uso da NF-e"),
                                const QString& key = kAccessKey)
{
    return (QStringLiteral("<nfeProc versao=\"4.00\"><NFe><infNFe><ide><nNF>") + number
            + QStringLiteral("</nNF></ide></infNFe></NFe><protNFe><infProt><chNFe>") + key + QStringLiteral("</chNFe><xMotivo>")
            + status + QStringLiteral("</xMotivo></infProt></protNFe></nfeProc>"))
        .toUtf8();
}

// A file of the folder holding the bytes; its path.
inline QString writeTestFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    out.write(bytes);
    return path;
}

} // namespace invoicing_testing
