/*
 * Turns a stored model into a filled invoice header and, through create, into a stored invoice.
 * The lookups by name and by default mark go to the shared model functions with this company's id,
 * while applyModel reads the row itself by key. create passes the filled header to
 * InvoiceHeaderRecord::SALVAR_NF, which opens its own transaction, so the model is read before
 * that transaction begins.
 */
#include "invoicing/InvoiceFromModel.h"

#include "invoicing/InvoiceModels.h"
#include "platform/data/Query.h"

#include <algorithm>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// Its two placeholders come first, so the company and false are bound before the values of any
// condition appended to it.
const QString kLiveModels = u"FROM NOTA_FISCAL_SAIDA_MODELOS WHERE ID_EMPRESA = ? AND EXCLUIDO = ?"_s;

} // namespace

InvoiceFromModel::InvoiceFromModel(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

// The company's live models, as the models window keeps them.
QStringList InvoiceFromModel::modelNames()
{
    return liveModelNames(m_db, m_idEmpresa);
}

QString InvoiceFromModel::defaultModelName()
{
    return invoicing::defaultModelName(m_db, m_idEmpresa);
}

qint64 InvoiceFromModel::modelId(const QString& name)
{
    // An empty box names no model and gets the same 0 as an unknown name, without a query.
    if (name.isEmpty())
        return 0;
    const auto model = findLiveModelByName(m_db, m_idEmpresa, name);
    return model ? model->id : 0;
}

std::optional<InvoiceHeader> InvoiceFromModel::applyModel(qint64 idModelo, InvoiceHeader blank)
{
    // The live and company conditions are checked again here, so an id taken from an older list
    // gives nullopt once its model is deleted.
    const auto model = m_db.selectOne(u"SELECT SERIE, TIPO_OPERACAO, DESTINO_OPERACAO, TIPO_EMISSAO, FINALIDADE_EMISSAO, "
                                      "CONSUMIDOR_FINAL, NATUREZA_OPERACAO, ID_FORMA_PGTO, MEIO_PAGAMENTO, TIPO_PAGAMENTO, "
                                      "MODALIDADE_FRETE, ESPECIE_VOLUME, MARCA_VOLUME "_s
            + kLiveModels + u" AND ID_MODELO_NFe = ?"_s,
        { m_idEmpresa, false, idModelo });
    if (!model)
        return std::nullopt;
    blank.ID_MODELO_NFe = idModelo;
    blank.SERIE = QString::number(model->isNull(u"SERIE"_s) ? 0 : model->int64(u"SERIE"_s));
    // Pairs each text member with its column; a further text default needs an entry here and its
    // column in the SELECT above.
    const std::pair<QString InvoiceHeader::*, const char*> texts[] = {
        { &InvoiceHeader::TIPO_OPERACAO, "TIPO_OPERACAO" },
        { &InvoiceHeader::DESTINO_OPERACAO, "DESTINO_OPERACAO" },
        { &InvoiceHeader::TIPO_EMISSAO, "TIPO_EMISSAO" },
        { &InvoiceHeader::FINALIDADE_EMISSAO, "FINALIDADE_EMISSAO" },
        { &InvoiceHeader::CONSUMIDOR_FINAL, "CONSUMIDOR_FINAL" },
        { &InvoiceHeader::NATUREZA_OPERACAO, "NATUREZA_OPERACAO" },
        { &InvoiceHeader::MEIO_PAGAMENTO, "MEIO_PAGAMENTO" },
        { &InvoiceHeader::TIPO_PAGAMENTO, "TIPO_PAGAMENTO" },
        { &InvoiceHeader::MODALIDADE_FRETE, "MODALIDADE_FRETE" },
        { &InvoiceHeader::ESPECIE_VOLUME, "ESPECIE_VOLUME" },
        { &InvoiceHeader::MARCA_VOLUME, "MARCA_VOLUME" },
    };
    // Each listed member is overwritten, so a value the blank header already held there is lost.
    for (const auto& [member, column] : texts)
        blank.*member = model->text(QString::fromLatin1(column));
    // A null or negative key becomes 0: -5 gives 0, while 7 stays 7.
    blank.ID_FORMA_PGTO = model->isNull(u"ID_FORMA_PGTO"_s) ? 0 : std::max<qint64>(0, model->int64(u"ID_FORMA_PGTO"_s));
    return blank;
}

InvoiceSaveOutcome InvoiceFromModel::create(qint64 idModelo, const InvoiceHeader& blank, const common::AuditStamp& stamp)
{
    const std::optional<InvoiceHeader> header = applyModel(idModelo, blank);
    if (!header)
        return { 0, std::nullopt, kModelNotFound };
    // Id 0 selects the insert. The model leaves the number alone, so the next number is drawn when
    // NUMERO_NFe still equals a positive proposedNumber; otherwise the typed number is used, and
    // refused if taken.
    return InvoiceHeaderRecord(m_db, m_idEmpresa).SALVAR_NF(0, *header, stamp);
}

} // namespace invoicing
