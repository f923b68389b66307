// The NF-e text file of a 500-item invoice on SQLite, from the reads to the file on disk.
// Target: under 100 ms. The ratio is against reading the same item rows alone through the
// database layer, the least any writer has to do.
#include "nfe_text/NfeTxtWriter.h"
#include "platform/data/Database.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 500;

class SilentQuestions : public nfe_text::NfeTxtQuestions {
public:
    explicit SilentQuestions(QString path) : m_path(std::move(path)) {}
    QString chooseFile(const QString&, const QString&, const QString&) override { return m_path; }
    QString referencedKey() override { return {}; }
    void tell(const QString&, const QString&, nfe_text::NfeNotice) override {}

private:
    QString m_path;
};

QVariant dec(const char* text)
{
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

qint64 fillInvoice(platform::Database& db)
{
    const auto party = [&](const QString& name, const QString& cnpj) {
        const qint64 id = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            {{u"RazaoSocial"_s, name}, {u"CNPJ"_s, cnpj}, {u"Contribuinte_ICMS"_s, true}, {u"EXCLUIDO"_s, false}});
        db.insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
            {{u"ID_ENTIDADE"_s, id}, {u"TIPO_END"_s, u"Principal"_s}, {u"Rua"_s, u"Rua A"_s}, {u"Numero"_s, u"1"_s},
                {u"CEP"_s, u"01310-100"_s}, {u"EXCLUIDO"_s, false}});
        return id;
    };
    const qint64 emitter = party(u"Metalúrgica Exemplo Ltda"_s, u"11222333000181"_s);
    const qint64 recipient = party(u"Comércio Mineiro Ltda"_s, u"34028316000103"_s);
    db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, emitter}, {u"EXCLUIDO"_s, false}});
    const qint64 invoice = db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        {{u"ID_EMPRESA"_s, 1}, {u"NUMERO_NFe"_s, 1234}, {u"DATA_EMISSAO"_s, QDate(2024, 3, 5)},
            {u"HORA_EMISSAO"_s, QTime(14, 30)}, {u"ID_ENTIDADE_CLIENTE"_s, recipient}, {u"TT_VALOR_FATURA"_s, dec("1000")},
            {u"EXCLUIDO"_s, false}});
    const QVariant ncm = db.scalar(u"SELECT MIN(ID_NCM) FROM NCM"_s);
    const QVariant cfop = db.scalar(u"SELECT MIN(ID_CFOP) FROM CFOP"_s);
    const QVariant cst = db.scalar(u"SELECT MIN(ID_CST_ICMS) FROM CST_ICMS"_s);
    for (int i = 0; i < kItems; ++i) {
        const qint64 item = db.insert(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"COD_EXT_ITEM"_s, u"COD-%1"_s.arg(i)}, {u"Enviar_CodInterno_NFe"_s, true}, {u"EXCLUIDO"_s, false}});
        db.insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
            {{u"ID_NOTA_FISCAL_SAIDA"_s, invoice}, {u"ID_ITEM"_s, item}, {u"DESCRI_ITEM"_s, u"ITEM %1"_s.arg(i)},
                {u"ID_NCM"_s, ncm}, {u"ID_CFOP"_s, cfop}, {u"ID_CST_ICMS"_s, cst}, {u"QUANTIDADE"_s, dec("2")},
                {u"VALOR_UNITARIO"_s, dec("1.25")}, {u"VALOR_SUBTOTAL"_s, dec("2.50")}, {u"VALOR_BC_ICMS"_s, dec("2.50")},
                {u"ALIQ_ICMS"_s, dec("18")}, {u"VALOR_ICMS"_s, dec("0.45")}, {u"EXCLUIDO"_s, false}});
    }
    return invoice;
}

void BM_NfeTxtOf500Items(benchmark::State& state)
{
    bench::BenchDatabase database(platform::Engine::Sqlite);
    platform::Database* db = &database.db();
    const qint64 invoice = fillInvoice(*db);
    QTemporaryDir folder;

    nfe_text::NfeRunOptions options;
    options.companyId = 1;
    options.emitterEntityId = 1;
    options.proposedFolder = folder.filePath(u"TXT"_s);
    options.today = QDate(2024, 3, 5);
    options.zone = QTimeZone("America/Sao_Paulo");
    SilentQuestions questions(folder.filePath(u"nfe.txt"_s));

    QElapsedTimer raw;
    raw.start();
    int rows = 0;
    platform::Query items = db->select(
        u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s, {invoice, false});
    while (items.next()) {
        (void)items.row();
        ++rows;
    }
    const double rawNs = static_cast<double>(raw.nsecsElapsed());

    double totalNs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        nfe_text::NfeTxtWriter writer(*db, questions, options);
        if (writer.run(invoice).outcome != nfe_text::NfeOutcome::Written)
            state.SkipWithError("the file was not written");
        totalNs += static_cast<double>(timer.nsecsElapsed());
    }
    state.counters["items"] = rows;
    state.counters["ratio_vs_raw_item_read"] = totalNs / static_cast<double>(state.iterations()) / rawNs;
}

BENCHMARK(BM_NfeTxtOf500Items)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
