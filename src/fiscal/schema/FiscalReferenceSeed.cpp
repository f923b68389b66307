#include "fiscal/schema/FiscalSchema.h"

#include "fiscal/schema/ReferenceFile.h"
#include "platform/data/Database.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace fiscal {

namespace {

using Rows = std::vector<QVariantList>;

// Readers test these regime identifiers: 3 lists the CSTs, 1 (and 2) the CSOSNs.
constexpr qint64 simplesNacional = 1;
constexpr qint64 regimeNormal = 3;

struct State {
    QString uf;
    QString ibgeCode;
    QString region;
};

// Everything the files hold, checked, before the first row is written.
struct ReferenceRows {
    std::vector<State> states;
    Rows cities;
    Rows countries;
    Rows cfops;
    Rows ncms;
    Rows regimes;
    Rows origins;
    Rows cstIcms;
    Rows cstIpi;
    Rows cstPisCofins;
    Rows reliefReasons;
};

// Code lists are offered as "<code> - <description>"; the NF-e and bookkeeping writers take
// the code from the start of that text or from the code column.
QString listText(const QString& code, const QString& description)
{
    return code + u" - "_s + description;
}

std::vector<State> readStates(const QString& folder)
{
    static const QStringList regions {u"Norte"_s, u"Nordeste"_s, u"Centro-Oeste"_s, u"Sudeste"_s, u"Sul"_s};
    ReferenceFile file(folder, u"states.csv"_s, {u"uf"_s, u"codigo_ibge"_s, u"regiao"_s});
    std::vector<State> states;
    for (int row = 0; row < file.rowCount(); ++row) {
        State state {file.text(row, u"uf"_s), file.code(row, u"codigo_ibge"_s, 2, 2), file.text(row, u"regiao"_s)};
        if (state.uf.size() != 2 || state.uf != state.uf.toUpper() || !state.uf.at(0).isLetter() || !state.uf.at(1).isLetter())
            file.fail(row, u"uf \"%1\" inválida"_s.arg(state.uf));
        if (!regions.contains(state.region))
            file.fail(row, u"regiao \"%1\" desconhecida"_s.arg(state.region));
        for (const State& other : states) {
            if (other.uf == state.uf)
                file.fail(row, u"uf \"%1\" repetida"_s.arg(state.uf));
        }
        states.push_back(state);
    }
    return states;
}

// Every municipality must lie in a listed state, whose IBGE code starts its own.
Rows readCities(const QString& folder, const std::vector<State>& states)
{
    QHash<QString, QString> stateCodes;
    for (const State& state : states)
        stateCodes.insert(state.uf, state.ibgeCode);
    ReferenceFile file(folder, u"municipalities.csv"_s, {u"codigo_ibge"_s, u"nome"_s, u"uf"_s});
    Rows rows;
    rows.reserve(size_t(file.rowCount()));
    for (int row = 0; row < file.rowCount(); ++row) {
        const QString code = file.code(row, u"codigo_ibge"_s, 7, 7);
        const QString uf = file.text(row, u"uf"_s);
        const auto state = stateCodes.constFind(uf);
        if (state == stateCodes.constEnd())
            file.fail(row, u"uf \"%1\" fora da lista de estados"_s.arg(uf));
        if (!code.startsWith(state.value()))
            file.fail(row, u"código %1 não pertence a %2"_s.arg(code, uf));
        rows.push_back({file.text(row, u"nome"_s), uf, code});
    }
    return rows;
}

// Rows of (code, name) as the file has them.
Rows readCodes(ReferenceFile& file, const QString& codeColumn, int minDigits, int maxDigits, const QString& nameColumn = u"descricao"_s)
{
    Rows rows;
    rows.reserve(size_t(file.rowCount()));
    for (int row = 0; row < file.rowCount(); ++row)
        rows.push_back({file.code(row, codeColumn, minDigits, maxDigits), file.text(row, nameColumn)});
    return rows;
}

Rows readCodes(const QString& folder, const QString& fileName, const QString& codeColumn, int minDigits, int maxDigits,
    const QString& nameColumn = u"descricao"_s)
{
    ReferenceFile file(folder, fileName, {codeColumn, nameColumn});
    return readCodes(file, codeColumn, minDigits, maxDigits, nameColumn);
}

// Rows of ("<code> - <description>", code) for the code lists shown in combos.
Rows readListedCodes(const QString& folder, const QString& fileName, const QString& codeColumn, int minDigits, int maxDigits)
{
    Rows rows = readCodes(folder, fileName, codeColumn, minDigits, maxDigits);
    for (QVariantList& row : rows)
        row = {listText(row[0].toString(), row[1].toString()), row[0]};
    return rows;
}

// The regime's identifier is its code; regimes 1 and 3 must exist, since the CST list is
// tagged with them.
Rows readRegimes(const QString& folder)
{
    ReferenceFile file(folder, u"crt.csv"_s, {u"codigo"_s, u"descricao"_s});
    Rows rows;
    QList<qint64> codes;
    for (const QVariantList& row : readCodes(file, u"codigo"_s, 1, 1)) {
        const QString code = row[0].toString();
        codes << code.toLongLong();
        rows.push_back({code.toLongLong(), listText(code, row[1].toString())});
    }
    if (!codes.contains(simplesNacional) || !codes.contains(regimeNormal))
        file.fail(u"faltam os regimes 1 e 3"_s);
    return rows;
}

// Only the text: its first characters are the code.
Rows readReliefReasons(const QString& folder)
{
    Rows rows = readListedCodes(folder, u"mot_deson_icms.csv"_s, u"codigo"_s, 1, 2);
    for (QVariantList& row : rows)
        row.removeLast();
    return rows;
}

Rows readCstIcms(const QString& folder)
{
    Rows rows;
    for (QVariantList row : readListedCodes(folder, u"cst_icms.csv"_s, u"cst"_s, 2, 2))
        rows.push_back(row << regimeNormal);
    for (QVariantList row : readListedCodes(folder, u"csosn.csv"_s, u"csosn"_s, 3, 3))
        rows.push_back(row << simplesNacional);
    return rows;
}

ReferenceRows readAll(const QString& folder)
{
    ReferenceRows all;
    all.states = readStates(folder);
    all.cities = readCities(folder, all.states);
    all.regimes = readRegimes(folder);
    all.origins = readListedCodes(folder, u"origem.csv"_s, u"codigo"_s, 1, 1);
    all.cstIcms = readCstIcms(folder);
    all.cstIpi = readListedCodes(folder, u"cst_ipi.csv"_s, u"cst"_s, 2, 2);
    all.cstPisCofins = readListedCodes(folder, u"cst_pis_cofins.csv"_s, u"cst"_s, 2, 2);
    all.reliefReasons = readReliefReasons(folder);
    // The official upper-case name without accents: the postcode fill-in looks up "BRASIL".
    all.countries = readCodes(folder, u"countries.csv"_s, u"codigo_pais"_s, 4, 4, u"nome"_s);
    all.cfops = readCodes(folder, u"cfop.csv"_s, u"cfop"_s, 4, 4);
    all.ncms = readCodes(folder, u"ncm.csv"_s, u"ncm"_s, 8, 8);
    return all;
}

// Interstate ICMS: 7 % from the South and the Southeast (Espírito Santo excepted) to the
// North, the Northeast, the Centre-West and Espírito Santo, 12 % between any other two
// states. A state with itself keeps 0.
int interstateRate(const State& from, const State& to)
{
    if (from.uf == to.uf)
        return 0;
    const bool richOrigin = (from.region == u"Sul"_s || from.region == u"Sudeste"_s) && from.uf != u"ES"_s;
    const bool poorerDestination = to.region == u"Norte"_s || to.region == u"Nordeste"_s || to.region == u"Centro-Oeste"_s || to.uf == u"ES"_s;
    return richOrigin && poorerDestination ? 7 : 12;
}

void writeStates(platform::Database& db, const std::vector<State>& states)
{
    Rows rows;
    for (const State& state : states)
        rows.push_back({state.uf, state.ibgeCode});
    db.insertRows(u"ESTADOS"_s, {u"UF"_s, u"Cod_Estado"_s}, rows);

    QHash<QString, qint64> ids;
    platform::Query query = db.select(u"SELECT ID_ESTADO, UF FROM ESTADOS"_s);
    while (query.next())
        ids.insert(query.text(u"UF"_s), query.int64(u"ID_ESTADO"_s));
    Rows pairs;
    for (const State& from : states) {
        for (const State& to : states)
            pairs.push_back({ids.value(from.uf), ids.value(to.uf), interstateRate(from, to)});
    }
    db.insertRows(u"ESTADOS_ALIQ_DESTINO"_s, {u"ID_ESTADO_ORIGEM"_s, u"ID_ESTADO_DESTINO"_s, u"ICMS_INTER_ESTADUAL"_s}, pairs);
}

} // namespace

void seedFiscalReferenceRows(platform::Database& db, const QString& referenceFolder)
{
    const ReferenceRows all = readAll(referenceFolder);

    writeStates(db, all.states);
    db.insertRows(u"CIDADES"_s, {u"Cidade"_s, u"UF"_s, u"Cod_Cidade"_s}, all.cities);
    Rows countries;
    for (const QVariantList& row : all.countries)
        countries.push_back({row[1], row[0]});
    db.insertRows(u"PAIS"_s, {u"Pais"_s, u"Cod_Pais"_s}, countries);
    // CFOP and NCM rows start with no tax defaults and no rates: the registers fill them.
    db.insertRows(u"CFOP"_s, {u"CFOP"_s, u"Descricao"_s}, all.cfops);
    db.insertRows(u"NCM"_s, {u"NCM"_s, u"DESCRI_NCM"_s}, all.ncms);
    db.insertRows(u"CRT"_s, {u"ID_CRT"_s, u"Descricao"_s}, all.regimes);
    db.insertRows(u"ORIGEM"_s, {u"ORIGEM"_s, u"COD_ORIGEM"_s}, all.origins);
    db.insertRows(u"CST_ICMS"_s, {u"CST_ICMS"_s, u"COD_CST_ICMS"_s, u"ID_CRT"_s}, all.cstIcms);
    db.insertRows(u"CST_IPI"_s, {u"CST_IPI"_s, u"COD_CST_IPI"_s}, all.cstIpi);
    db.insertRows(u"CST_PIS"_s, {u"CST_PIS"_s, u"COD_CST_PIS"_s}, all.cstPisCofins);
    db.insertRows(u"CST_COFINS"_s, {u"CST_COFINS"_s, u"COD_CST_COFINS"_s}, all.cstPisCofins);
    db.insertRows(u"MOTIVO_DESON_ICMS"_s, {u"Motivo_Deson_ICMS"_s}, all.reliefReasons);
}

} // namespace fiscal
