/*
 * Translates between the keys, codes and shown texts of the fiscal code tables and builds their
 * pick lists. Most routines pass one table description to idByText, textById or columnById, so the
 * column that is compared or shown is settled in tables. The others first check a mode or put a
 * condition of their own together. The list builders start from the spec that listOf returns and
 * adjust it where a table needs another order, filter or entry format. Single texts that must look
 * like a list entry are read by running such a spec through lookupText.
 */
#include "common/LookupRoutinesFiscal.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesPlaces.h"
#include "common/LookupTables.h"
#include "platform/data/Database.h"

namespace common {

using namespace Qt::StringLiterals;

namespace {

// The code column of a code list: COD_ORIGEM, COD_CST_ICMS ...
QString codeOf(platform::Database& db, const LookupTable& table, qint64 id)
{
    // Holds only for tables whose code column is COD_ followed by the table name. CELI and
    // DOCUMENTO_ELETRONICO call theirs plain COD and are read through columnById directly.
    return columnById(db, table, u"COD_"_s + table.table, id);
}

} // namespace

qint64 RETORNA_ID_CFOP(platform::Database& db, const QString& cfop)
{
    return idByText(db, tables::CFOP, cfop);
}

QString RETORNA_CFOP(platform::Database& db, qint64 idCfop)
{
    return textById(db, tables::CFOP, idCfop);
}

QString RETORNA_DESCRICAO_CFOP(platform::Database& db, qint64 idCfop)
{
    return columnById(db, tables::CFOP, u"Descricao"_s, idCfop);
}

qint64 RETORNA_ID_ORIGEM(platform::Database& db, const QString& origem)
{
    return idByText(db, tables::ORIGEM, origem);
}

QString RETORNA_ORIGEM(platform::Database& db, qint64 idOrigem)
{
    return textById(db, tables::ORIGEM, idOrigem);
}

QString RETORNA_COD_ORIGEM(platform::Database& db, qint64 idOrigem)
{
    return codeOf(db, tables::ORIGEM, idOrigem);
}

qint64 RETORNA_ID_CST_ICMS(platform::Database& db, const QString& cst)
{
    return idByText(db, tables::CST_ICMS, cst);
}

QString RETORNA_CST_ICMS(platform::Database& db, qint64 idCst)
{
    return textById(db, tables::CST_ICMS, idCst);
}

QString RETORNA_COD_CST_ICMS(platform::Database& db, qint64 idCst)
{
    return codeOf(db, tables::CST_ICMS, idCst);
}

qint64 RETORNA_ID_CST_IPI(platform::Database& db, const QString& cst)
{
    return idByText(db, tables::CST_IPI, cst);
}

QString RETORNA_CST_IPI(platform::Database& db, qint64 idCst)
{
    return textById(db, tables::CST_IPI, idCst);
}

QString RETORNA_COD_CST_IPI(platform::Database& db, qint64 idCst)
{
    return codeOf(db, tables::CST_IPI, idCst);
}

qint64 RETORNA_ID_CST_PIS(platform::Database& db, const QString& cst)
{
    return idByText(db, tables::CST_PIS, cst);
}

QString RETORNA_CST_PIS(platform::Database& db, qint64 idCst)
{
    return textById(db, tables::CST_PIS, idCst);
}

QString RETORNA_COD_CST_PIS(platform::Database& db, qint64 idCst)
{
    return codeOf(db, tables::CST_PIS, idCst);
}

qint64 RETORNA_ID_CST_COFINS(platform::Database& db, const QString& cst)
{
    return idByText(db, tables::CST_COFINS, cst);
}

QString RETORNA_CST_COFINS(platform::Database& db, qint64 idCst)
{
    return textById(db, tables::CST_COFINS, idCst);
}

QString RETORNA_COD_CST_COFINS(platform::Database& db, qint64 idCst)
{
    return codeOf(db, tables::CST_COFINS, idCst);
}

qint64 RETORNA_ID_NCM(platform::Database& db, const QString& text, int mode)
{
    // Without this check the choice below would take every unknown mode for the alias.
    if (mode != kNcmCodigo && mode != kNcmAlias)
        return 0;
    return idByText(db, mode == kNcmCodigo ? tables::NCM : tables::NCM_ALIAS, text);
}

QString RETORNA_NCM(platform::Database& db, qint64 idNcm, int mode)
{
    // Refuses the same modes as RETORNA_ID_NCM, so a key found with one mode can be turned back
    // into text with that same mode.
    if (mode != kNcmCodigo && mode != kNcmAlias)
        return {};
    return textById(db, mode == kNcmCodigo ? tables::NCM : tables::NCM_ALIAS, idNcm);
}

bool RETORNA_ST_EXCECAO_NCM_ESTADO(platform::Database& db, qint64 idNcm, const QString& uf)
{
    if (uf.isEmpty())
        return false;
    const qint64 idEstado = RETORNA_ID_ESTADO(db, uf);
    // Key 0 stands for no NCM or a state that was not found, and neither can have an exception, so
    // the query is skipped.
    if (idNcm == 0 || idEstado == 0)
        return false;
    const auto row = lookupRow(db, u"NCM_EXCECOES_ESTADO"_s, {u"ST"_s},
        u"ID_NCM = ? AND EXCLUIDO = FALSE AND ID_ESTADO = ?"_s, {idNcm, idEstado});
    // A live exception whose ST is false gives the same answer as no exception at all.
    return row && row->flag(u"ST"_s);
}

platform::Decimal RETORNA_ALIQUOTA_IPI_NCM(platform::Database& db, qint64 idNcm)
{
    if (idNcm == 0)
        return {};
    // There is no EXCLUIDO condition, so a deleted NCM still gives its rate. A missing one gives
    // the same default Decimal as key 0.
    const auto row = lookupRow(db, u"NCM"_s, {u"ALIQUOTA_IPI"_s}, u"ID_NCM = ?"_s, {idNcm});
    return row ? row->decimal(u"ALIQUOTA_IPI"_s) : platform::Decimal();
}

qint64 RETORNA_ID_CEST(platform::Database& db, const QString& cest)
{
    return idByText(db, tables::CEST, cest);
}

QString RETORNA_CEST(platform::Database& db, qint64 idCest, int column)
{
    // The position in this list is the column number callers pass, so the order must stay in step
    // with the kCest constants. Column 2 reads NCM_SH, while -1 or 3 falls outside the list and
    // value() falls back to CEST.
    static const QStringList columns{u"CEST"_s, u"Descricao"_s, u"NCM_SH"_s};
    return columnById(db, tables::CEST, columns.value(column, columns.first()), idCest);
}

qint64 RETORNA_ID_MOTIVO_DESON_ICMS(platform::Database& db, const QString& motivo)
{
    return idByText(db, tables::MOTIVO_DESON_ICMS, motivo);
}

QString RETORNA_MOTIVO_DESON_ICMS(platform::Database& db, qint64 idMotivo)
{
    return textById(db, tables::MOTIVO_DESON_ICMS, idMotivo);
}

qint64 RETORNA_ID_TERMO_FISCAL(platform::Database& db, const QString& nome)
{
    return idByText(db, tables::TERMOS_FISCAIS, nome);
}

QString RETORNA_TERMO_FISCAL(platform::Database& db, qint64 idTermo, int column)
{
    return columnById(db, tables::TERMOS_FISCAIS, column == kTermoFiscalNome ? u"NOME"_s : u"DESCRICAO"_s, idTermo);
}

qint64 RETORNA_ID_CRT(platform::Database& db, const QString& descricao)
{
    return idByText(db, tables::CRT, descricao);
}

QString RETORNA_DESCRICAO_CRT(platform::Database& db, qint64 idCrt)
{
    return textById(db, tables::CRT, idCrt);
}

qint64 RETORNA_CRT_EMPRESA_LOGADA(platform::Database& db, qint64 idEntidade)
{
    if (idEntidade == 0)
        return 0;
    // The partner is found by key alone, so a deleted one still gives its regime.
    const auto row = lookupRow(db, u"ENTIDADE"_s, {u"ID_CRT"_s}, u"ID_ENTIDADE = ?"_s, {idEntidade});
    return row ? row->int64(u"ID_CRT"_s) : 0;
}

qint64 RETORNA_ID_CELI(platform::Database& db, const QString& cod)
{
    return idByText(db, tables::CELI, cod);
}

QString RETORNA_CELI(platform::Database& db, qint64 idCeli, int mode)
{
    // Without this check every mode other than kCeliCodigo would read the description.
    if (mode != kCeliCodigo && mode != kCeliDescricao)
        return {};
    return columnById(db, tables::CELI, mode == kCeliCodigo ? u"COD"_s : u"Descricao"_s, idCeli);
}

QString RETORNA_DOCUMENTO_ELETRONICO(platform::Database& db, qint64 idDocumento, int form)
{
    if (idDocumento == 0 || form > kDocumentoCodigoEDescricao)
        return {};
    if (form == kDocumentoCodigo)
        return columnById(db, tables::DOCUMENTO_ELETRONICO, u"COD"_s, idDocumento);
    if (form == kDocumentoDescricao)
        return columnById(db, tables::DOCUMENTO_ELETRONICO, u"Descricao"_s, idDocumento);
    // Borrows the columns and separator of the list, so the text is the same as the entry shown
    // there. Replacing the where text drops the list's live filter, which lets a deleted document
    // type still show its text.
    LookupSpec spec = lists::documentosEletronicos();
    spec.where = u"ID_DOCUMENTO_ELETRONICO = ?"_s;
    spec.params = {idDocumento};
    return lookupText(db, spec);
}

qint64 RETORNA_ID_MODELO_NF(platform::Database& db, const QString& nome)
{
    return idByText(db, tables::MODELOS_NF, nome);
}

QString RETORNA_NOME_MODELO_NF(platform::Database& db, qint64 idModelo)
{
    return textById(db, tables::MODELOS_NF, idModelo);
}

QString RETORNA_MODELO_NF_PADRAO(platform::Database& db)
{
    LookupSpec spec = listOf(tables::MODELOS_NF);
    // This replaces the filter from listOf instead of extending it, so the default model is found
    // even when it is deleted. With the order cleared as well, the answer is fixed only while at
    // most one row has PADRAO set.
    spec.where = u"PADRAO = TRUE"_s;
    spec.orderBy.clear();
    return lookupText(db, spec);
}

namespace lists {

LookupSpec cfops()
{
    return listOf(tables::CFOP);
}

LookupSpec origens()
{
    return listOf(tables::ORIGEM);
}

LookupSpec cstIcms(qint64 idCrt)
{
    // The Simples Nacional regime with excess revenue (2) uses the codes of regime 1.
    const qint64 regime = idCrt == 2 ? 1 : idCrt;
    LookupSpec spec = listOf(tables::CST_ICMS);
    // Regime 2 has become 1 by now and binds 1, while 3 binds 3. For 0 or less neither the
    // placeholder nor the parameter is added; the two must go together.
    if (regime > 0) {
        spec.where += u" AND ID_CRT = ?"_s;
        spec.params = {regime};
    }
    return spec;
}

LookupSpec cstIpi()
{
    return listOf(tables::CST_IPI);
}

LookupSpec cstPis()
{
    return listOf(tables::CST_PIS);
}

LookupSpec cstCofins()
{
    return listOf(tables::CST_COFINS);
}

LookupSpec ncms(bool byAlias)
{
    LookupSpec spec = listOf(byAlias ? tables::NCM_ALIAS : tables::NCM);
    // Aliases are sorted by their NCM code too, not alphabetically. ID_NCM settles the order of
    // rows that share a code.
    spec.orderBy = u"NCM, ID_NCM"_s;
    return spec;
}

LookupSpec cests()
{
    LookupSpec spec = listOf(tables::CEST);
    // The key differs on every row, so it has to go for distinct to fold repeated codes into one
    // entry. The entries therefore carry no key, and a chosen code gets its key from
    // RETORNA_ID_CEST.
    spec.key.clear();
    spec.distinct = true;
    return spec;
}

LookupSpec motivosDesonIcms()
{
    return listOf(tables::MOTIVO_DESON_ICMS);
}

LookupSpec naturezasOperacao()
{
    return listOf(tables::NATUREZA_OPERACAO);
}

LookupSpec termosFiscais()
{
    return listOf(tables::TERMOS_FISCAIS);
}

LookupSpec crts()
{
    return listOf(tables::CRT);
}

LookupSpec celis()
{
    return listOf(tables::CELI);
}

LookupSpec documentosEletronicos()
{
    // RETORNA_DOCUMENTO_ELETRONICO builds on this spec, so a change of columns or separator here
    // changes its joined text as well.
    LookupSpec spec = listOf(tables::DOCUMENTO_ELETRONICO);
    spec.columns = {u"COD"_s, u"Descricao"_s};
    spec.separator = u" - "_s;
    spec.orderBy = tables::DOCUMENTO_ELETRONICO.key;
    return spec;
}

LookupSpec modelosNf()
{
    return listOf(tables::MODELOS_NF);
}

} // namespace lists

} // namespace common
