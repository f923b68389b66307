#pragma once

#include "platform/data/Database.h"
#include "platform/net/HttpClient.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <map>

namespace partners_testing {

// Answers web requests without a network: by the path's end, else with the default answer.
// Keeps every address asked for.
class FakeHttp : public platform::HttpClient {
public:
    FakeHttp();
    ~FakeHttp() override;
    FakeHttp(const FakeHttp&) = delete;
    FakeHttp& operator=(const FakeHttp&) = delete;

    void answer(const QString& pathEnd, platform::HttpResponse response) { m_answers[pathEnd] = std::move(response); }
    void answerAll(platform::HttpResponse response) { m_default = std::move(response); }
    [[nodiscard]] const QStringList& asked() const { return m_asked; }

    [[nodiscard]] platform::HttpResponse get(const QUrl& url) const override;

private:
    std::map<QString, platform::HttpResponse> m_answers;
    platform::HttpResponse m_default {.status = 0, .body = {}, .contentType = {}, .errorText = QStringLiteral("Tempo esgotado.")};
    mutable QStringList m_asked;
};

[[nodiscard]] platform::HttpResponse jsonAnswer(const QString& body);

// A live partner row with the columns given over a plain customer.
qint64 addPartner(platform::Database& db, const QString& razaoSocial, const platform::ColumnValues& more = {});

// The reference rows the address cascade reads, added when the schema's seed lacks them.
struct Place {
    qint64 idPais = 0;
    qint64 idEstado = 0;
    qint64 idCidade = 0;
};
Place ensurePlace(platform::Database& db, const QString& pais, const QString& codPais, const QString& uf, const QString& codUf,
    const QString& cidade, const QString& codCidade);

} // namespace partners_testing
