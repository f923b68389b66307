#pragma once

#include "DecimalText.h"
#include "fiscal/NcmExcecao.h"
#include "platform/data/Database.h"

#include <QString>
#include <QStringList>

// Rows and checks shared by the tests of the NCM exceptions (data and window).
namespace excecao_ncm_test {

[[nodiscard]] qint64 ncmId(platform::Database& db, const QString& code);
[[nodiscard]] qint64 stateId(platform::Database& db, const QString& uf);
using testing_support::dec;

// An exception of the NCM for the state whose twelve rates are 1, 2, ... 12 plus offset.
[[nodiscard]] fiscal::NcmExcecao numberedExcecao(qint64 idNcm, qint64 idEstado, int offset = 0);

// The live exceptions of an NCM (in one state when given).
[[nodiscard]] qint64 liveExceptions(platform::Database& db, qint64 idNcm, qint64 idEstado = 0);

// Every row of NCM_EXCECOES_ESTADO, every column, as text, in key order.
[[nodiscard]] QStringList tableSnapshot(platform::Database& db);

// From now on every insert or update of an exception for the state fails in the database.
void failWritesForState(platform::Database& db, const QString& uf);

} // namespace excecao_ncm_test
