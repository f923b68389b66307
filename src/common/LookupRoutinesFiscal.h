#pragma once

#include "common/LookupEngine.h"
#include "platform/text/Decimal.h"

#include <QString>

namespace platform {
class Database;
}

// Fiscal code tables: CFOP, origin, the CST codes, NCM, CEST, ICMS relief reasons, operation
// natures, fiscal terms, tax regimes (CRT), CELI, electronic document types and invoice
// models. Their lists show live rows; the text and key lookups find deleted rows as well,
// unless said otherwise.
namespace common {

[[nodiscard]] qint64 RETORNA_ID_CFOP(platform::Database& db, const QString& cfop);
[[nodiscard]] QString RETORNA_CFOP(platform::Database& db, qint64 idCfop);
[[nodiscard]] QString RETORNA_DESCRICAO_CFOP(platform::Database& db, qint64 idCfop);

[[nodiscard]] qint64 RETORNA_ID_ORIGEM(platform::Database& db, const QString& origem);
[[nodiscard]] QString RETORNA_ORIGEM(platform::Database& db, qint64 idOrigem);
[[nodiscard]] QString RETORNA_COD_ORIGEM(platform::Database& db, qint64 idOrigem);

// The CST lists: the shown text is looked up; the code is what the files carry.
[[nodiscard]] qint64 RETORNA_ID_CST_ICMS(platform::Database& db, const QString& cst);
[[nodiscard]] QString RETORNA_CST_ICMS(platform::Database& db, qint64 idCst);
[[nodiscard]] QString RETORNA_COD_CST_ICMS(platform::Database& db, qint64 idCst);
[[nodiscard]] qint64 RETORNA_ID_CST_IPI(platform::Database& db, const QString& cst);
[[nodiscard]] QString RETORNA_CST_IPI(platform::Database& db, qint64 idCst);
[[nodiscard]] QString RETORNA_COD_CST_IPI(platform::Database& db, qint64 idCst);
[[nodiscard]] qint64 RETORNA_ID_CST_PIS(platform::Database& db, const QString& cst);
[[nodiscard]] QString RETORNA_CST_PIS(platform::Database& db, qint64 idCst);
[[nodiscard]] QString RETORNA_COD_CST_PIS(platform::Database& db, qint64 idCst);
[[nodiscard]] qint64 RETORNA_ID_CST_COFINS(platform::Database& db, const QString& cst);
[[nodiscard]] QString RETORNA_CST_COFINS(platform::Database& db, qint64 idCst);
[[nodiscard]] QString RETORNA_COD_CST_COFINS(platform::Database& db, qint64 idCst);

// NCM by code (mode kNcmCodigo) or by alias (kNcmAlias, LookupKinds.h); any other mode finds nothing.
[[nodiscard]] qint64 RETORNA_ID_NCM(platform::Database& db, const QString& text, int mode);
// The code (mode kNcmCodigo) or the alias (kNcmAlias) of an NCM; empty for any other mode.
[[nodiscard]] QString RETORNA_NCM(platform::Database& db, qint64 idNcm, int mode);
// Whether a live exception of the NCM for the state imposes ICMS-ST; false for an empty state.
[[nodiscard]] bool RETORNA_ST_EXCECAO_NCM_ESTADO(platform::Database& db, qint64 idNcm, const QString& uf);
[[nodiscard]] platform::Decimal RETORNA_ALIQUOTA_IPI_NCM(platform::Database& db, qint64 idNcm);

// CEST: a code may stand in several rows; the lowest key of the code is its key.
[[nodiscard]] qint64 RETORNA_ID_CEST(platform::Database& db, const QString& cest);
// Column kCestCodigo the code, kCestDescricao the description, kCestNcmSh NCM_SH; any other the code.
[[nodiscard]] QString RETORNA_CEST(platform::Database& db, qint64 idCest, int column);

[[nodiscard]] qint64 RETORNA_ID_MOTIVO_DESON_ICMS(platform::Database& db, const QString& motivo);
[[nodiscard]] QString RETORNA_MOTIVO_DESON_ICMS(platform::Database& db, qint64 idMotivo);

[[nodiscard]] qint64 RETORNA_ID_TERMO_FISCAL(platform::Database& db, const QString& nome);
// Column kTermoFiscalNome the name; any other the description.
[[nodiscard]] QString RETORNA_TERMO_FISCAL(platform::Database& db, qint64 idTermo, int column);

[[nodiscard]] qint64 RETORNA_ID_CRT(platform::Database& db, const QString& descricao);
[[nodiscard]] QString RETORNA_DESCRICAO_CRT(platform::Database& db, qint64 idCrt);
// The tax regime of a partner (the logged company's own); 0 for partner 0 or none.
// (The window routine of the same name warns when a company has none.)
[[nodiscard]] qint64 RETORNA_CRT_EMPRESA_LOGADA(platform::Database& db, qint64 idEntidade);

[[nodiscard]] qint64 RETORNA_ID_CELI(platform::Database& db, const QString& cod);
// Mode kCeliCodigo the code, kCeliDescricao the description; empty for any other mode.
[[nodiscard]] QString RETORNA_CELI(platform::Database& db, qint64 idCeli, int mode);

// Form kDocumentoCodigo the code, kDocumentoDescricao the description, kDocumentoCodigoEDescricao
// and below "<code> - <description>"; above it empty.
[[nodiscard]] QString RETORNA_DOCUMENTO_ELETRONICO(platform::Database& db, qint64 idDocumento, int form);

[[nodiscard]] qint64 RETORNA_ID_MODELO_NF(platform::Database& db, const QString& nome);
[[nodiscard]] QString RETORNA_NOME_MODELO_NF(platform::Database& db, qint64 idModelo);
// The name of the model marked as the default one; empty when none is.
[[nodiscard]] QString RETORNA_MODELO_NF_PADRAO(platform::Database& db);

namespace lists {
[[nodiscard]] LookupSpec cfops();
[[nodiscard]] LookupSpec origens();
// The ICMS codes of a tax regime (2 lists those of 1); every regime's for 0 or less.
[[nodiscard]] LookupSpec cstIcms(qint64 idCrt);
[[nodiscard]] LookupSpec cstIpi();
[[nodiscard]] LookupSpec cstPis();
[[nodiscard]] LookupSpec cstCofins();
// NCM codes in code order, or their aliases in the same order (rows without alias left out).
[[nodiscard]] LookupSpec ncms(bool byAlias);
// Each live CEST code once.
[[nodiscard]] LookupSpec cests();
[[nodiscard]] LookupSpec motivosDesonIcms();
[[nodiscard]] LookupSpec naturezasOperacao();
[[nodiscard]] LookupSpec termosFiscais();
[[nodiscard]] LookupSpec crts();
[[nodiscard]] LookupSpec celis();
// "<code> - <description>" in key order.
[[nodiscard]] LookupSpec documentosEletronicos();
[[nodiscard]] LookupSpec modelosNf();
} // namespace lists

} // namespace common
