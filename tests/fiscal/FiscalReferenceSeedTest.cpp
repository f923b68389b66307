#include "FiscalTestSchema.h"
#include "TestDatabase.h"

#include "fiscal/schema/FiscalSchema.h"
#include "platform/data/CsvFile.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "schema/SchemaCatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using platform::Decimal;

namespace {

// The lists as shipped beside the program (and beside the test executables).
QString referenceFolder()
{
    return schema::referenceDataFolder();
}

const QStringList referenceFiles {u"states.csv"_s, u"municipalities.csv"_s, u"countries.csv"_s, u"cfop.csv"_s, u"ncm.csv"_s, u"crt.csv"_s,
    u"origem.csv"_s, u"cst_icms.csv"_s, u"csosn.csv"_s, u"cst_ipi.csv"_s, u"cst_pis_cofins.csv"_s, u"mot_deson_icms.csv"_s};

int fileRows(const QString& fileName)
{
    return platform::CsvFile::load(QDir(referenceFolder()).filePath(fileName)).rowCount();
}

class FiscalReferenceSeedTest : public ::testing::Test {
protected:
    void SetUp() override { fiscal_test::buildFiscalSchema(db()); }
    Database& db() { return m_database.db(); }

    void seed(const QString& folder)
    {
        platform::Transaction transaction(db());
        fiscal::seedFiscalReferenceRows(db(), folder);
        transaction.commit();
    }
    int count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toInt(); }
    QString text(const QString& sql, const QVariantList& params) { return db().scalar(sql, params).toString(); }

    testing_support::TestDatabase m_database;
};

TEST_F(FiscalReferenceSeedTest, LoadsEveryRowOfTheOfficialLists)
{
    seed(referenceFolder());

    struct Expected {
        QString table;
        int rows;
    };
    const Expected tables[] = {
        {u"ESTADOS"_s, 27},
        {u"CIDADES"_s, 5571},
        {u"ESTADOS_ALIQ_DESTINO"_s, 27 * 27},
        {u"PAIS"_s, fileRows(u"countries.csv"_s)},
        {u"CFOP"_s, fileRows(u"cfop.csv"_s)},
        {u"NCM"_s, fileRows(u"ncm.csv"_s)},
        {u"CRT"_s, fileRows(u"crt.csv"_s)},
        {u"ORIGEM"_s, 9},
        {u"CST_ICMS"_s, fileRows(u"cst_icms.csv"_s) + fileRows(u"csosn.csv"_s)},
        {u"CST_IPI"_s, fileRows(u"cst_ipi.csv"_s)},
        {u"CST_PIS"_s, fileRows(u"cst_pis_cofins.csv"_s)},
        {u"CST_COFINS"_s, fileRows(u"cst_pis_cofins.csv"_s)},
        {u"MOTIVO_DESON_ICMS"_s, fileRows(u"mot_deson_icms.csv"_s)},
    };
    for (const Expected& expected : tables)
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + expected.table), expected.rows) << expected.table.toStdString();

    // The ICMS CST combo lists the normal regime's codes for regime 3 and the CSOSNs for 1.
    const QString perRegime = u"SELECT COUNT(*) FROM CST_ICMS WHERE EXCLUIDO = ? AND ID_CRT = ?"_s;
    EXPECT_EQ(count(perRegime, {false, 3}), fileRows(u"cst_icms.csv"_s));
    EXPECT_EQ(count(perRegime, {false, 1}), fileRows(u"csosn.csv"_s));
    EXPECT_GT(count(u"SELECT COUNT(*) FROM CST_ICMS WHERE COD_CST_ICMS IN ('00', '10', '20', '41', '60', '90')"_s), 5);
}

TEST_F(FiscalReferenceSeedTest, StoresCodesAndTheTextsTheCombosShow)
{
    seed(referenceFolder());

    struct Case {
        QString sql;
        QVariant key;
        QString expected;
    };
    const Case cases[] = {
        {u"SELECT Cidade || '/' || UF FROM CIDADES WHERE Cod_Cidade = ?"_s, u"3550308"_s, u"São Paulo/SP"_s},
        {u"SELECT Cidade || '/' || UF FROM CIDADES WHERE Cod_Cidade = ?"_s, u"5300108"_s, u"Brasília/DF"_s},
        {u"SELECT Cod_Estado FROM ESTADOS WHERE UF = ?"_s, u"SP"_s, u"35"_s},
        {u"SELECT Cod_Estado FROM ESTADOS WHERE UF = ?"_s, u"DF"_s, u"53"_s},
        {u"SELECT Cod_Pais FROM PAIS WHERE Pais = ?"_s, u"BRASIL"_s, u"1058"_s},
        {u"SELECT Descricao FROM CFOP WHERE CFOP = ?"_s, u"5102"_s, u"Venda de mercadoria adquirida ou recebida de terceiros"_s},
        {u"SELECT NCM FROM NCM WHERE NCM = ?"_s, u"84713012"_s, u"84713012"_s},
        {u"SELECT CST_ICMS FROM CST_ICMS WHERE COD_CST_ICMS = ?"_s, u"00"_s, u"00 - Tributada integralmente"_s},
        {u"SELECT CST_ICMS FROM CST_ICMS WHERE COD_CST_ICMS = ?"_s, u"101"_s, u"101 - Tributada pelo Simples Nacional com permissão de crédito"_s},
        {u"SELECT CAST(ID_CRT AS VARCHAR(4)) FROM CST_ICMS WHERE COD_CST_ICMS = ?"_s, u"60"_s, u"3"_s},
        {u"SELECT CAST(ID_CRT AS VARCHAR(4)) FROM CST_ICMS WHERE COD_CST_ICMS = ?"_s, u"900"_s, u"1"_s},
        {u"SELECT CST_IPI FROM CST_IPI WHERE COD_CST_IPI = ?"_s, u"50"_s, u"50 - Saída tributada"_s},
        {u"SELECT CST_PIS FROM CST_PIS WHERE COD_CST_PIS = ?"_s, u"01"_s, u"01 - Operação Tributável com Alíquota Básica"_s},
        {u"SELECT CST_COFINS FROM CST_COFINS WHERE COD_CST_COFINS = ?"_s, u"99"_s, u"99 - Outras Operações"_s},
        {u"SELECT ORIGEM FROM ORIGEM WHERE COD_ORIGEM = ?"_s, u"0"_s, u"0 - Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8"_s},
        {u"SELECT Descricao FROM CRT WHERE ID_CRT = ?"_s, 1, u"1 - Simples Nacional"_s},
        {u"SELECT Descricao FROM CRT WHERE ID_CRT = ?"_s, 3, u"3 - Regime Normal"_s},
        {u"SELECT Motivo_Deson_ICMS FROM MOTIVO_DESON_ICMS WHERE Motivo_Deson_ICMS LIKE ?"_s, u"9 -%"_s, u"9 - Outros"_s},
        {u"SELECT Motivo_Deson_ICMS FROM MOTIVO_DESON_ICMS WHERE Motivo_Deson_ICMS LIKE ?"_s, u"10 -%"_s, u"10 - Deficiente Condutor"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.sql, {c.key}), c.expected) << c.sql.toStdString() << " " << c.key.toString().toStdString();

    // Rows come with no tax defaults: the registers fill them.
    const auto cfop = db().selectOne(u"SELECT * FROM CFOP WHERE CFOP = ?"_s, {u"5102"_s});
    ASSERT_TRUE(cfop);
    EXPECT_EQ(cfop->int64(u"ID_CST_ICMS"_s), 0);
    EXPECT_EQ(cfop->int64(u"ID_ORIGEM"_s), 0);
    EXPECT_FALSE(cfop->flag(u"EXCLUIDO"_s));
    const auto ncm = db().selectOne(u"SELECT * FROM NCM WHERE NCM = ?"_s, {u"84713012"_s});
    ASSERT_TRUE(ncm);
    EXPECT_FALSE(ncm->text(u"DESCRI_NCM"_s).isEmpty());
    EXPECT_EQ(ncm->decimal(u"ALIQUOTA_IPI"_s), Decimal::fromInt(0));
    EXPECT_TRUE(ncm->isNull(u"ALIAS"_s));
}

TEST_F(FiscalReferenceSeedTest, DerivesTheInterstateRateOfEveryPairOfStates)
{
    seed(referenceFolder());

    struct Case {
        const char16_t* from;
        const char16_t* to;
        int rate;
    };
    const Case cases[] = {
        {u"SP", u"BA", 7}, {u"SP", u"ES", 7}, {u"PR", u"GO", 7}, {u"RS", u"AM", 7}, {u"MG", u"DF", 7},
        {u"SP", u"RJ", 12}, {u"RJ", u"SC", 12}, {u"BA", u"SP", 12}, {u"ES", u"BA", 12}, {u"ES", u"SP", 12}, {u"GO", u"MT", 12},
        {u"SP", u"SP", 0},
    };
    for (const Case& c : cases) {
        const auto row = db().selectOne(u"SELECT V.ICMS_INTER_ESTADUAL FROM CON_ESTADOS_ALIQ_DESTINO V"
                                        u" INNER JOIN ESTADOS O ON O.ID_ESTADO = V.ID_ESTADO_ORIGEM WHERE O.UF = ? AND V.UF_DEST = ?"_s,
            {QString::fromUtf16(c.from), QString::fromUtf16(c.to)});
        ASSERT_TRUE(row) << QString::fromUtf16(c.from).toStdString() << QString::fromUtf16(c.to).toStdString();
        EXPECT_EQ(row->decimal(u"ICMS_INTER_ESTADUAL"_s), Decimal::fromInt(c.rate))
            << QString::fromUtf16(c.from).toStdString() << "->" << QString::fromUtf16(c.to).toStdString();
    }
    // Every state lists all 27 destinations, itself included.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CON_ESTADOS_ALIQ_DESTINO V INNER JOIN ESTADOS O ON O.ID_ESTADO = V.ID_ESTADO_ORIGEM WHERE O.UF = ?"_s,
                  {u"AC"_s}),
        27);
}

TEST_F(FiscalReferenceSeedTest, SeedsTheFiscalDocumentModelsInTheirOfficialOrder)
{
    {
        platform::Transaction transaction(db());
        fiscal::seedFiscalRows(db());
        transaction.commit();
    }
    platform::Query query = db().select(u"SELECT COD, Descricao FROM DOCUMENTO_ELETRONICO WHERE EXCLUIDO = ? ORDER BY ID_DOCUMENTO_ELETRONICO"_s, {false});
    QStringList codes;
    while (query.next()) {
        codes << query.text(u"COD"_s);
        EXPECT_FALSE(query.text(u"Descricao"_s).isEmpty());
    }
    ASSERT_FALSE(codes.isEmpty());
    EXPECT_EQ(codes.first(), u"01"_s);
    EXPECT_EQ(codes.removeDuplicates(), 0);
    for (const QString& code : {u"1B"_s, u"04"_s, u"55"_s, u"57"_s, u"65"_s})
        EXPECT_TRUE(codes.contains(code)) << code.toStdString();
    EXPECT_EQ(text(u"SELECT Descricao FROM DOCUMENTO_ELETRONICO WHERE COD = ?"_s, {u"55"_s}), u"Nota Fiscal Eletrônica - NF-e"_s);
}

// A copy of the reference folder in which one file is missing or spoilt.
class SpoiltFolder {
public:
    SpoiltFolder()
    {
        for (const QString& name : referenceFiles)
            QFile::copy(QDir(referenceFolder()).filePath(name), path(name));
    }
    QString folder() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void remove(const QString& name) { QFile::remove(path(name)); }
    void rewrite(const QString& name, const std::function<QString(QString)>& change)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(change(text).toUtf8());
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(FiscalReferenceSeedTest, AMissingFileIsNamedAndNothingIsWritten)
{
    for (const QString& name : referenceFiles) {
        SCOPED_TRACE(name.toStdString());
        SpoiltFolder folder;
        folder.remove(name);
        try {
            fiscal::seedFiscalReferenceRows(db(), folder.folder());
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(folder.path(name))) << error.what();
        }
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM ESTADOS"_s), 0);
    }
}

TEST_F(FiscalReferenceSeedTest, AMalformedFileIsNamedAndNothingIsWritten)
{
    const auto append = [](const char16_t* line) { return [line](QString text) { return text + QString::fromUtf16(line); }; };
    const auto replace = [](const char16_t* before, const char16_t* after) {
        return [before, after](QString text) { return text.replace(QString::fromUtf16(before), QString::fromUtf16(after)); };
    };
    struct Case {
        QString file;
        std::function<QString(QString)> change;
        QString complaint;
    };
    const Case cases[] = {
        {u"states.csv"_s, append(u"ZZ,\"Sem fim,99,Norte\n"), u"inválido"_s},
        {u"states.csv"_s, [](QString text) { return text.section(u'\n', 0, 0) + u'\n'; }, u"nenhum registro"_s},
        {u"states.csv"_s, append(u"SP,São Paulo,35,Sudeste\n"), u"repetid"_s},
        {u"states.csv"_s, replace(u"RO,Rondônia,11,Norte", u"RO,Rondônia,11,Amazônia"), u"regiao"_s},
        {u"municipalities.csv"_s, append(u"1234567,Cidade,RO\n"), u"linha"_s},
        {u"municipalities.csv"_s, append(u"9999999,Nenhuma,XX,99,\n"), u"XX"_s},
        {u"municipalities.csv"_s, append(u"3599999,Errada,RJ,33,\n"), u"3599999"_s},
        {u"municipalities.csv"_s, replace(u"3550308,", u"355030,"), u"355030"_s},
        {u"cfop.csv"_s, append(u"51O2,Teste,5100,TESTE\n"), u"51O2"_s},
        {u"ncm.csv"_s, [](QString text) { return text + text.section(u'\n', 1, 1) + u'\n'; }, u"repetido"_s},
        {u"crt.csv"_s, replace(u"\n3,", u"\n5,"), u"regimes"_s},
        {u"crt.csv"_s, replace(u"codigo,descricao", u"codigo,descr"), u"descricao"_s},
        {u"cst_icms.csv"_s, append(u"99,,ICMS99\n"), u"descricao"_s},
        {u"csosn.csv"_s, append(u"1011,Teste,ICMSSN101\n"), u"1011"_s},
        {u"mot_deson_icms.csv"_s, append(u"123,Teste,ICMS40,\n"), u"123"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.file + u" "_s + c.complaint).toStdString());
        SpoiltFolder folder;
        folder.rewrite(c.file, c.change);
        try {
            fiscal::seedFiscalReferenceRows(db(), folder.folder());
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains(folder.path(c.file))) << error.what();
            EXPECT_TRUE(message.contains(c.complaint)) << error.what();
        }
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM ESTADOS"_s), 0);
    }
}

} // namespace
