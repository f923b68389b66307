/*
 * Sets up what the partner tests start from: web answers and database rows. A FakeHttp is the
 * platform's HTTP client from construction to destruction, so a test holds one while the code it
 * drives may ask the web. The row helpers write through the Database given and return the ids that
 * tests compare with.
 */
#include "PartnerTestSupport.h"

namespace partners_testing {

using namespace Qt::StringLiterals;

FakeHttp::FakeHttp()
{
    platform::setHttpClient(this);
}

FakeHttp::~FakeHttp()
{
    // Leaves no client set and restores no earlier one, so the lifetimes of two FakeHttp objects
    // must not overlap.
    platform::setHttpClient(nullptr);
}

platform::HttpResponse FakeHttp::get(const QUrl& url) const
{
    const QString path = url.path(QUrl::FullyEncoded);
    m_asked << url.toString();
    // The map runs in key order: when two ends fit the path, the one that sorts first answers, not
    // the longer.
    for (const auto& [end, response] : m_answers) {
        if (path.endsWith(end))
            return response;
    }
    return m_default;
}

platform::HttpResponse jsonAnswer(const QString& body)
{
    return {.status = 200, .body = body.toUtf8(), .contentType = "application/json; charset=utf-8", .errorText = {}};
}

qint64 addPartner(platform::Database& db, const QString& razaoSocial, const platform::ColumnValues& more)
{
    platform::ColumnValues values {{u"RazaoSocial"_s, razaoSocial}, {u"Fantasia"_s, razaoSocial}, {u"Tipo_Cliente"_s, true},
        {u"CNPJ"_s, u"11222333000181"_s}};
    // A column given here replaces its default, so the insert names it once: CNPJ overrides
    // 11222333000181, while Marketplace is appended.
    for (const auto& [column, value] : more) {
        bool replaced = false;
        for (auto& [existing, old] : values) {
            if (existing == column) {
                old = value;
                replaced = true;
            }
        }
        if (!replaced)
            values.emplace_back(column, value);
    }
    return db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, values);
}

Place ensurePlace(platform::Database& db, const QString& pais, const QString& codPais, const QString& uf, const QString& codUf,
    const QString& cidade, const QString& codCidade)
{
    Place place;
    place.idPais = db.scalar(u"SELECT ID_PAIS FROM PAIS WHERE Pais = ?"_s, {pais}).toLongLong();
    // A lookup without a row reads as 0, so 0 means insert; a row already there keeps its own
    // code.
    if (place.idPais == 0)
        place.idPais = db.insert(u"PAIS"_s, u"ID_PAIS"_s, {{u"Pais"_s, pais}, {u"Cod_Pais"_s, codPais}});
    place.idEstado = db.scalar(u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, {uf}).toLongLong();
    if (place.idEstado == 0)
        place.idEstado = db.insert(u"ESTADOS"_s, u"ID_ESTADO"_s, {{u"UF"_s, uf}, {u"Cod_Estado"_s, codUf}});
    place.idCidade = db.scalar(u"SELECT ID_CIDADE FROM CIDADES WHERE Cidade = ? AND UF = ?"_s, {cidade, uf}).toLongLong();
    if (place.idCidade == 0)
        place.idCidade = db.insert(u"CIDADES"_s, u"ID_CIDADE"_s, {{u"Cidade"_s, cidade}, {u"UF"_s, uf}, {u"Cod_Cidade"_s, codCidade}});
    return place;
}

} // namespace partners_testing
