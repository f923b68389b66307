/*
 * Builds the database rows behind one bank slip and loads the file its output is compared with.
 * addGoldenSlip creates the payer, bank, account and agreement first, because the slip row stores
 * their keys, and returns those keys to the test. Places are looked up before they are added, so
 * several payers can share them. The values must agree with the golden file, so a change to one
 * calls for a change to the other.
 */
#include "SlipFixture.h"

#include "OutsideFileCheck.h"

#include "platform/text/Decimal.h"

#include <QFile>

namespace finance_tests {

using namespace Qt::StringLiterals;

// The first pair in values is the search column, so values must not be empty and its order
// matters. When a row is found, the remaining pairs are ignored: a state found by UF "SP" keeps
// whatever Cod_Estado it has. Table and column names go into the SQL text, while the value is
// bound.
qint64 referenceRow(platform::Database& db, const QString& table, const QString& key, const platform::ColumnValues& values)
{
    const auto& [column, value] = values.front();
    const QVariant found = db.scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(key, table, column), {value});
    return found.isNull() ? db.insert(table, key, values) : found.toLongLong();
}

qint64 addPayer(platform::Database& db, const QString& name)
{
    const qint64 estado = referenceRow(db, u"ESTADOS"_s, u"ID_ESTADO"_s, {{u"UF"_s, u"SP"_s}, {u"Cod_Estado"_s, u"35"_s}});
    const qint64 cidade = referenceRow(db, u"CIDADES"_s, u"ID_CIDADE"_s, {{u"Cidade"_s, u"São Paulo"_s}, {u"UF"_s, u"SP"_s}, {u"Cod_Cidade"_s, u"3550308"_s}});
    const qint64 pais = referenceRow(db, u"PAIS"_s, u"ID_PAIS"_s, {{u"Pais"_s, u"BRASIL"_s}, {u"Cod_Pais"_s, u"1058"_s}});
    // Unlike the places, the partner is inserted on each call, so the same name twice gives two
    // partners.
    const qint64 partner = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, name}, {u"Tipo_Cliente"_s, true}, {u"EXCLUIDO"_s, false}});
    db.insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
              {{u"ID_ENTIDADE"_s, partner}, {u"TIPO_END"_s, u"Principal"_s}, {u"Rua"_s, u"Rua das Flores"_s}, {u"Numero"_s, u"100"_s},
               {u"Bairro"_s, u"Centro"_s}, {u"CEP"_s, u"01310100"_s}, {u"ID_CIDADE"_s, cidade}, {u"ID_ESTADO"_s, estado},
               {u"ID_PAIS"_s, pais}, {u"EXCLUIDO"_s, false}});
    return partner;
}

GoldenSlip addGoldenSlip(platform::Database& db, qint64 idBoleto)
{
    // idEmpresa keeps its default of 1; the other keys are filled in as the rows are created.
    GoldenSlip slip;
    slip.idBoleto = idBoleto;
    slip.idSacado = addPayer(db, u"Comércio D'Ávila Ltda"_s);
    slip.idBanco = db.insert(u"BANCOS"_s, u"ID_BANCO"_s, {{u"COD"_s, u"341"_s}, {u"BANCO"_s, u"Banco Exemplo"_s}, {u"EXCLUIDO"_s, false}});
    slip.idConta = db.insert(u"BANCOS_CONTAS"_s, u"ID_BANCO_CONTA"_s,
                             {{u"ID_BANCO"_s, slip.idBanco}, {u"Agencia"_s, u"0001"_s}, {u"Conta"_s, u"12345"_s}, {u"Conta_Digito"_s, u"6"_s},
                              {u"Apelido_Conta"_s, u"Principal"_s}, {u"EXCLUIDO"_s, false}});
    slip.idConvenio = db.insert(u"BANCOS_CONTAS_CONVENIOS"_s, u"ID_BANCO_CONTA_CONVENIO"_s,
                                {{u"ID_BANCO"_s, slip.idBanco}, {u"ID_BANCO_CONTA"_s, slip.idConta}, {u"ConvenioNumero"_s, u"987654"_s},
                                 {u"EXCLUIDO"_s, false}});
    // Amounts are given in whole cents: 15050 is 150.50 and 15 is 0.15.
    const auto money = [](qint64 cents) { return QVariant::fromValue(platform::Decimal::fromCents(cents)); };
    // The slip's key is set by the caller rather than generated, since the golden file belongs to
    // a known slip number. The returned key is therefore not needed.
    db.insert(u"BOLETOS"_s, u"ID_BOLETO"_s,
              {{u"ID_BOLETO"_s, idBoleto}, {u"ID_EMPRESA"_s, slip.idEmpresa}, {u"ID_ENTIDADE_SACADO"_s, slip.idSacado},
               {u"NOSSO_NUMERO"_s, u"124"_s}, {u"VALOR"_s, money(15050)}, {u"OUTROS_ACRESCIMENTOS"_s, money(0)},
               {u"DATA_EMISSAO"_s, QDate(2015, 3, 5)}, {u"DATA_VENCIMENTO"_s, QDate(2015, 4, 5)},
               {u"DOC_ESPECIE"_s, u"01 Duplicata Mercantil"_s}, {u"ACEITE"_s, u"N"_s},
               {u"VALOR_DESCONTO_TAXA"_s, money(0)}, {u"VALOR_DESCONTO_TAXA2"_s, money(0)},
               {u"CODIGO_JUROS"_s, u"1 - Valor por dia."_s}, {u"VALOR_JUROS"_s, money(15)}, {u"VALOR_MULTA_TAXA"_s, money(0)},
               {u"ID_ENTIDADE_AVALISTA"_s, 0}, {u"ID_BANCO"_s, slip.idBanco}, {u"ID_BANCO_CONTA"_s, slip.idConta},
               {u"ID_BANCO_CONTA_CONVENIO"_s, slip.idConvenio}, {u"EXCLUIDO"_s, false}});
    return slip;
}

// The folder comes from a macro set at build time. If the file cannot be opened the result is
// empty.
QByteArray goldenBytes()
{
    QFile file(QStringLiteral(QUINTARA_FINANCE_GOLDEN) + u"/Boleto_17.tx2"_s);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The files compared with it pass the readers' check with it.
    (void)testing_support::checkedOutsideFileLines(bytes);
    // The bytes are returned as read, with no conversion of line ends or encoding, so a comparison
    // is exact.
    return bytes;
}

} // namespace finance_tests
