/*
 * Reads a company's invoice models and clears surplus default marks. The lookups of a single model
 * each add one condition to a shared filter on company and EXCLUIDO, take the lowest key that
 * matches and pass through one row mapping. The two list queries return all matching rows instead.
 * Nothing is kept here between calls.
 */
#include "invoicing/InvoiceModels.h"

#include "platform/data/Database.h"

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// Its two placeholders come first in each statement built on it, so the parameters must start with
// the company and false. A further condition goes after it and opens with AND.
const QString kLiveOfCompany = u" FROM NOTA_FISCAL_SAIDA_MODELOS WHERE ID_EMPRESA = ? AND EXCLUIDO = ?"_s;

InvoiceModel modelOf(const platform::RowReader& row)
{
    InvoiceModel model;
    model.id = row.int64(u"ID_MODELO_NFe"_s);
    model.name = row.text(u"Nome_Modelo"_s);
    model.serie = row.int64(u"SERIE"_s);
    model.tipoOperacao = row.text(u"TIPO_OPERACAO"_s);
    model.destinoOperacao = row.text(u"DESTINO_OPERACAO"_s);
    model.tipoEmissao = row.text(u"TIPO_EMISSAO"_s);
    model.finalidadeEmissao = row.text(u"FINALIDADE_EMISSAO"_s);
    model.consumidorFinal = row.text(u"CONSUMIDOR_FINAL"_s);
    model.naturezaOperacao = row.text(u"NATUREZA_OPERACAO"_s);
    model.idFormaPgto = row.int64(u"ID_FORMA_PGTO"_s);
    model.meioPagamento = row.text(u"MEIO_PAGAMENTO"_s);
    model.tipoPagamento = row.text(u"TIPO_PAGAMENTO"_s);
    model.modalidadeFrete = row.text(u"MODALIDADE_FRETE"_s);
    model.especieVolume = row.text(u"ESPECIE_VOLUME"_s);
    model.marcaVolume = row.text(u"MARCA_VOLUME"_s);
    model.idCfopPadrao = row.int64(u"ID_CFOP_PADRAO"_s);
    model.padrao = row.flag(u"PADRAO"_s);
    return model;
}

std::optional<InvoiceModel> firstModel(platform::Database& db, const QString& condition, QVariantList params)
{
    // The order makes the choice stable when several rows match: of keys 4 and 9, 4 is returned.
    const auto row = db.selectOne(u"SELECT *"_s + kLiveOfCompany + condition + u" ORDER BY ID_MODELO_NFe LIMIT 1"_s, params);
    if (!row)
        return std::nullopt;
    return modelOf(*row);
}

} // namespace

platform::Query liveModelRows(platform::Database& db, qint64 company)
{
    // The test on ID_FORMA_PGTO belongs to the join: in the WHERE clause it would drop the models
    // without payment terms from the list.
    return db.select(u"SELECT m.*, f.Descricao AS FORMA_PGTO_DESCRICAO FROM NOTA_FISCAL_SAIDA_MODELOS m"
                     " LEFT JOIN FORMA_PGTO f ON f.ID_FORMA_PGTO = m.ID_FORMA_PGTO AND m.ID_FORMA_PGTO > 0"
                     " WHERE m.ID_EMPRESA = ? AND m.EXCLUIDO = ? ORDER BY m.ID_MODELO_NFe"_s,
                     {company, false});
}

QStringList liveModelNames(platform::Database& db, qint64 company)
{
    QStringList names;
    // Two models of the same name give two equal entries, and findLiveModelByName then resolves
    // both to the lower key.
    platform::Query rows
        = db.select(u"SELECT Nome_Modelo"_s + kLiveOfCompany + u" AND Nome_Modelo IS NOT NULL ORDER BY Nome_Modelo, ID_MODELO_NFe"_s,
                    {company, false});
    while (rows.next())
        names << rows.text(u"Nome_Modelo"_s);
    return names;
}

std::optional<InvoiceModel> findLiveModelByName(platform::Database& db, qint64 company, const QString& name)
{
    return firstModel(db, u" AND Nome_Modelo = ?"_s, {company, false, name});
}

std::optional<InvoiceModel> liveModel(platform::Database& db, qint64 company, qint64 id)
{
    return firstModel(db, u" AND ID_MODELO_NFe = ?"_s, {company, false, id});
}

QString defaultModelName(platform::Database& db, qint64 company)
{
    const auto model = firstModel(db, u" AND PADRAO = ?"_s, {company, false, true});
    return model ? model->name : QString();
}

void keepOnlyDefaultModel(platform::Database& db, qint64 company, qint64 model)
{
    // Testing PADRAO leaves unmarked rows unwritten. EXCLUIDO is not tested, so deleted models
    // lose the mark too; the mark of model itself is left to the caller.
    db.execute(u"UPDATE NOTA_FISCAL_SAIDA_MODELOS SET PADRAO = ? WHERE ID_EMPRESA = ? AND ID_MODELO_NFe <> ? AND PADRAO = ?"_s,
               {false, company, model, true});
}

} // namespace invoicing
