/*
 * Turns one stored bank slip into the key=value lines that an outside slip-issuing tool reads,
 * between INCLUIRBOLETO and SALVARBOLETO. BoletoTx2::build reads the slip, its payer and guarantor
 * with their main addresses, and the bank data, then passes each value through Lines, which cleans
 * it, drops empty keys and remembers the first required value that is missing. A missing slip,
 * payer or required value stops the run with a message and no lines; a missing address or
 * guarantor only adds a message. bytes() then encodes the finished lines as Windows-1252.
 */
#include "finance/BoletoTx2.h"

#include "common/LookupRoutinesPlaces.h"
#include "common/NumberCells.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/ControlCharacters.h"
#include "platform/text/DateText.h"
#include "platform/text/RequiredFields.h"
#include "platform/text/Windows1252.h"

#include <functional>
#include <optional>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

// A column of a row as the file writes it; empty for null.
QString columnText(const platform::Row& row, const QString& column)
{
    // A column the row does not have reads like a null one, so a wrong column name shows up only
    // as a key absent from the output.
    const int index = row.indexOf(column);
    if (index < 0 || row.isNullAt(index))
        return {};
    const QVariant value = row.valueAt(index);
    // QVariant would turn a QDate into ISO text (2024-03-05), so dates take the program's own
    // format instead.
    if (value.metaType().id() == QMetaType::QDate)
        return platform::formatDate(value.toDate());
    return value.toString();
}

// Unlike columnText, this reads the column as a date without looking at the type the value arrives
// in.
QString boletoDate(const platform::Row& row, const QString& column)
{
    const int index = row.indexOf(column);
    if (index < 0 || row.isNullAt(index))
        return {};
    return platform::formatDate(row.dateAt(index));
}

// A missing row, a missing column and a null all give 0, so callers need a single test for "no id"
// and can pass on a row that was not found.
qint64 idOf(const std::optional<platform::Row>& row, const QString& column)
{
    if (!row)
        return 0;
    const int index = row->indexOf(column);
    return index < 0 || row->isNullAt(index) ? 0 : row->int64At(index);
}

// A lookup that fails leaves its value empty, as every other read of the run.
QString lookup(const std::function<QString()>& read)
{
    // Only DatabaseError is swallowed; any other exception still leaves build.
    try {
        return read();
    } catch (const platform::DatabaseError&) {
        return {};
    }
}

std::optional<platform::Row> partner(platform::Database& db, qint64 id)
{
    if (id <= 0)
        return std::nullopt;
    return db.selectOne(u"SELECT * FROM ENTIDADE WHERE ID_ENTIDADE = ? AND EXCLUIDO = ?"_s, {id, false});
}

std::optional<platform::Row> mainAddress(platform::Database& db, const std::optional<platform::Row>& owner)
{
    if (!owner)
        return std::nullopt;
    // A partner may have several addresses marked Principal; ordering by key puts the oldest key
    // first, so repeated runs pick the same one.
    return db.selectOne(u"SELECT * FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE = ? AND EXCLUIDO = ? AND TIPO_END = ? "
                        "ORDER BY ID_ENTIDADE_END"_s,
                        {idOf(owner, u"ID_ENTIDADE"_s), false, u"Principal"_s});
}

// Reads one column of one row by its id. No id, a null value and a failed read all come back
// empty, which makes Lines leave the key out.
QString columnOf(platform::Database& db, const QString& sql, qint64 id)
{
    if (id <= 0)
        return {};
    return lookup([&] {
        const QVariant value = db.scalar(sql, {id});
        return value.isNull() ? QString() : value.toString();
    });
}

// The value is stored in the required-field table and turned into the message's wording by
// ownerText; a new owner needs a case there, or its message names nobody.
enum Owner { Payer };

// The values the slip-issuing tool refuses empty, by key.
constexpr platform::RequiredField kRequiredFields[] = {
    {u"SacadoNome", 0, Payer, u"Razão Social"},
};

QString ownerText(int owner)
{
    switch (owner) {
    case Payer: return u"Sacado"_s;
    }
    return {};
}

// Collects the output in the order of the calls, so the sequence in build is the sequence of the
// file. Missing required values do not interrupt the collecting: the caller must ask missing()
// before using the lines.
class Lines {
public:
    // Every key line passes here: a value that cleans to nothing leaves its key out, and one
    // the table requires stops the run (missing()).
    void key(const QString& name, const QString& value, int first = 0)
    {
        // The cleaned and cut text is both what gets tested and what gets written, so a name made
        // only of blanks counts as missing.
        const QString written = tx2Value(value, first);
        // The index is ignored because each call has just one value at hand.
        const auto asWritten = [&written](int) { return QStringView(written); };
        // Only the first missing value is kept; later ones do not replace its message.
        if (const platform::RequiredField* field = platform::firstMissingField(kRequiredFields, name, asWritten);
            field && m_missing.isEmpty())
            m_missing = platform::missingFieldMessage(ownerText(field->owner), field->caption);
        if (!written.isEmpty())
            m_lines << name + u'=' + written;
    }
    void blank() { m_lines << QString(); }
    void constant(const QString& text) { m_lines << text; }
    // Moves the lines out, so it is meant to be called once, after the last line has been added.
    QStringList take() { return std::move(m_lines); }
    // The stop of the first required value left empty; empty when none was.
    const QString& missing() const { return m_missing; }

private:
    QStringList m_lines;
    QString m_missing;
};

} // namespace

// Cleans, cuts to the first characters, then cleans again; 0 means no cut. With a limit of 4, "ANA
// MARIA" is cut to "ANA " and ends up as "ANA". Cleaning before the cut keeps characters that are
// dropped anyway from using up the limit.
QString tx2Value(const QString& text, int first)
{
    // "|" is a blank here too, as in every file for an outside reader.
    const QString value = platform::fileFieldText(text, u'|');
    // A cut may end on the blank between two words.
    return first > 0 ? platform::fileFieldText(QStringView(value).left(first)) : value;
}

QByteArray BoletoTx2::bytes() const
{
    QByteArray out;
    // Each line ends in CR LF, the last one too, and a blank line is a bare CR LF. A stopped run
    // has no lines and so gives no bytes.
    for (const QString& line : lines)
        out += platform::toWindows1252(line) + "\r\n";
    return out;
}

BoletoTx2 BoletoTx2::build(platform::Database& db, qint64 idEmpresa, qint64 idBoleto)
{
    BoletoTx2 result;
    // Returns a copy of the result with the messages gathered so far, so earlier notices reach the
    // caller along with the reason for the stop.
    const auto stop = [&result](const QString& message) {
        result.messages << message;
        result.stopped = true;
        return result;
    };
    // The company is part of the condition: a slip of another company is reported as not found,
    // just like a deleted one.
    const std::optional<platform::Row> boleto = idBoleto <= 0 ? std::nullopt
        : db.selectOne(u"SELECT * FROM BOLETOS WHERE ID_BOLETO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s, {idBoleto, idEmpresa, false});
    if (!boleto)
        return stop(u"Boleto não encontrado."_s);
    // The payer is indispensable, so its absence ends the run, whereas its address may be missing:
    // the address keys are then left out.
    const std::optional<platform::Row> sacado = partner(db, idOf(boleto, u"ID_ENTIDADE_SACADO"_s));
    if (!sacado)
        return stop(u"Sacado não encontrado."_s);
    const std::optional<platform::Row> sacadoEndereco = mainAddress(db, sacado);
    if (!sacadoEndereco)
        result.messages << u"Endereço Principal do Sacado não encontrado."_s;
    // A slip that names no guarantor takes this path too: id 0 finds no partner, and without a
    // partner there is no address, so both messages are added and the run goes on.
    const std::optional<platform::Row> avalista = partner(db, idOf(boleto, u"ID_ENTIDADE_AVALISTA"_s));
    if (!avalista)
        result.messages << u"Sacado Avalista não encontrado."_s;
    const std::optional<platform::Row> avalistaEndereco = mainAddress(db, avalista);
    if (!avalistaEndereco)
        result.messages << u"Endereço Principal do Sacado Avalista não encontrado."_s;

    // Takes the optional address as it is: without one the id is 0 and no lookup is made.
    const auto cidade = [&db](const std::optional<platform::Row>& address) {
        const qint64 id = idOf(address, u"ID_CIDADE"_s);
        return id <= 0 ? QString() : lookup([&] { return common::RETORNA_NOME_CIDADE(db, id); });
    };
    // The slip prints the state of an address by its letters ("SP"), never by its IBGE number.
    const auto uf = [&db](const std::optional<platform::Row>& address) {
        const qint64 id = idOf(address, u"ID_ESTADO"_s);
        return id <= 0 ? QString() : lookup([&] { return common::RETORNA_UF_ESTADO(db, id); });
    };
    const auto text = [](const std::optional<platform::Row>& row, const QString& column) {
        return row ? columnText(*row, column) : QString();
    };

    Lines out;
    out.constant(u"INCLUIRBOLETO"_s);
    out.blank();
    out.key(u"SacadoCPFCNPJ"_s, text(sacado, u"CNPJ"_s));
    // The one key in kRequiredFields. An empty name is noted here but stops the run only after all
    // the lines have been collected.
    out.key(u"SacadoNome"_s, text(sacado, u"RazaoSocial"_s), 200);
    out.key(u"SacadoEnderecoLogradouro"_s, text(sacadoEndereco, u"Rua"_s), 200);
    out.key(u"SacadoEnderecoNumero"_s, text(sacadoEndereco, u"Numero"_s));
    out.key(u"SacadoEnderecoBairro"_s, text(sacadoEndereco, u"Bairro"_s), 100);
    out.key(u"SacadoEnderecoCep"_s, text(sacadoEndereco, u"CEP"_s));
    out.key(u"SacadoEnderecoCidade"_s, cidade(sacadoEndereco), 50);
    out.key(u"SacadoEnderecoComplemento"_s, text(sacadoEndereco, u"Complemento"_s));
    const qint64 idPais = idOf(sacadoEndereco, u"ID_PAIS"_s);
    out.key(u"SacadoEnderecoPais"_s, idPais <= 0 ? QString() : lookup([&] { return common::RETORNA_NOME_PAIS(db, idPais); }));
    out.key(u"SacadoEnderecoUF"_s, uf(sacadoEndereco));
    out.key(u"SacadoEmail"_s, text(sacado, u"Email"_s));
    out.key(u"SacadoTelefone"_s, text(sacado, u"Telefone"_s));
    out.key(u"SacadoCelular"_s, text(sacado, u"Fax"_s));
    out.blank();

    // The beneficiary: the slip's bank, account and agreement.
    const qint64 idConta = idOf(boleto, u"ID_BANCO_CONTA"_s);
    // Bank, account and agreement are each found by the slip's own id, so one that is missing
    // empties only its own keys.
    out.key(u"CedenteContaCodigoBanco"_s, columnOf(db, u"SELECT COD FROM BANCOS WHERE ID_BANCO = ?"_s, idOf(boleto, u"ID_BANCO"_s)));
    out.key(u"CedenteContaNumero"_s, columnOf(db, u"SELECT Conta FROM BANCOS_CONTAS WHERE ID_BANCO_CONTA = ?"_s, idConta));
    out.key(u"CedenteContaNumeroDV"_s, columnOf(db, u"SELECT Conta_Digito FROM BANCOS_CONTAS WHERE ID_BANCO_CONTA = ?"_s, idConta));
    out.key(u"CedenteConvenioNumero"_s,
            columnOf(db, u"SELECT ConvenioNumero FROM BANCOS_CONTAS_CONVENIOS WHERE ID_BANCO_CONTA_CONVENIO = ?"_s,
                     idOf(boleto, u"ID_BANCO_CONTA_CONVENIO"_s)));
    out.blank();

    const platform::Row& b = *boleto;
    out.key(u"TituloNossoNumero"_s, columnText(b, u"NOSSO_NUMERO"_s));
    // Amounts go through plainNumberOrEmpty and dates through boletoDate; columnText serves the
    // remaining columns.
    out.key(u"TituloValor"_s, common::plainNumberOrEmpty(b, u"VALOR"_s));
    out.key(u"TituloNumeroDocumento"_s, columnText(b, u"NUMERO_DOCUMENTO"_s));
    out.key(u"TituloDataEmissao"_s, boletoDate(b, u"DATA_EMISSAO"_s));
    out.key(u"TituloDataVencimento"_s, boletoDate(b, u"DATA_VENCIMENTO"_s));
    out.key(u"TituloAceite"_s, columnText(b, u"ACEITE"_s));
    out.key(u"TituloDocEspecie"_s, columnText(b, u"DOC_ESPECIE"_s), 2);
    out.key(u"TituloLocalPagamento"_s, columnText(b, u"LOCAL_PAGAMENTO"_s));
    out.blank();
    // Code columns are cut to their first character, so a stored text that begins with the code
    // and goes on with a description yields the code alone.
    out.key(u"TituloCodDesconto"_s, columnText(b, u"COD_DESCONTO"_s), 1);
    out.key(u"TituloDataDesconto"_s, boletoDate(b, u"DATA_DESCONTO"_s));
    out.key(u"TituloValorDescontoTaxa"_s, common::plainNumberOrEmpty(b, u"VALOR_DESCONTO_TAXA"_s));
    out.key(u"TituloCodDesconto2"_s, columnText(b, u"COD_DESCONTO2"_s), 1);
    out.key(u"TituloDataDesconto2"_s, boletoDate(b, u"DATA_DESCONTO2"_s));
    out.key(u"TituloValorDescontoTaxa2"_s, common::plainNumberOrEmpty(b, u"VALOR_DESCONTO_TAXA2"_s));
    out.blank();
    out.key(u"TituloCodigoJuros"_s, columnText(b, u"CODIGO_JUROS"_s), 1);
    out.key(u"TituloDataJuros"_s, boletoDate(b, u"DATA_JUROS"_s));
    out.key(u"TituloValorJuros"_s, common::plainNumberOrEmpty(b, u"VALOR_JUROS"_s));
    out.blank();
    out.key(u"TituloCodigoMulta"_s, columnText(b, u"CODIGO_MULTA"_s), 1);
    out.key(u"TituloDataMulta"_s, boletoDate(b, u"DATA_MULTA"_s));
    out.key(u"TituloValorMultaTaxa"_s, common::plainNumberOrEmpty(b, u"VALOR_MULTA_TAXA"_s));
    out.blank();
    out.key(u"TituloCodProtesto"_s, columnText(b, u"COD_PROTESTO"_s), 1);
    out.key(u"TituloPrazoProtesto"_s, columnText(b, u"PRAZO_PROTESTO"_s));
    out.blank();
    out.key(u"TituloCodBaixaDevolucao"_s, columnText(b, u"COD_BAIXA_DEVOLUCAO"_s), 1);
    out.key(u"TituloPrazoBaixa"_s, columnText(b, u"PRAZO_BAIXA"_s));
    out.blank();
    for (int line = 1; line <= 9; ++line) {
        const QString number = u"%1"_s.arg(line, 2, 10, QLatin1Char('0'));
        out.key(u"TituloMensagem"_s + number, columnText(b, u"MENSAGEM_"_s + number));
    }
    out.blank();
    if (avalista) {
        out.key(u"TituloSacadorAvalista"_s, text(avalista, u"RazaoSocial"_s));
        // Without this test the joined text would be a lone comma, which is not empty, and the key
        // would be written. The city, postcode and state below need no test, since an absent
        // address gives them empty values.
        if (avalistaEndereco)
            out.key(u"TituloSacadorAvalistaEndereco"_s, text(avalistaEndereco, u"Rua"_s) + u", "_s + text(avalistaEndereco, u"Numero"_s));
        out.key(u"TituloSacadorAvalistaCidade"_s, cidade(avalistaEndereco));
        out.key(u"TituloSacadorAvalistaCEP"_s, text(avalistaEndereco, u"CEP"_s));
        out.key(u"TituloSacadorAvalistaUF"_s, uf(avalistaEndereco));
        out.key(u"TituloInscricaoSacadorAvalista"_s, text(avalista, u"CNPJ"_s));
    }
    out.blank();
    // The last block; its one amount is written as the amounts above.
    for (const auto& [key, column] : std::initializer_list<std::pair<QString, QString>>{
             {u"TituloEmissaoBoleto"_s, u"EMISSAO_BOLETO"_s},
             {u"TituloCategoria"_s, u"CATEGORIA"_s},
             {u"TituloPostagemBoleto"_s, u"POSTAGEM_BOLETO"_s},
             {u"TituloCodEmissaoBloqueto"_s, u"COD_EMISSAO_BLOQUETO"_s},
             {u"TituloCodDistribuicaoBloqueto"_s, u"COD_DISTRIBUICAO_BLOQUETO"_s},
             {u"TituloOutrosAcrescimos"_s, u"OUTROS_ACRESCIMENTOS"_s},
             {u"TituloInformacoesAdicionais"_s, u"INFORMACOES_ADICIONAIS"_s},
             {u"TituloInstrucoes"_s, u"INSTRUCOES"_s},
             {u"TituloParcela"_s, u"PARCELA"_s},
             {u"TituloVariacaoCarteira"_s, u"VARIACAO_CARTEIRA"_s},
             {u"TituloCodigoReferencia"_s, u"CODIGO_REFERENCIA"_s},
             {u"TituloTipoCobranca"_s, u"TIPO_COBRANCA"_s}}) {
        // The amount is recognised by its column name, which is spelled differently from its key;
        // renaming the column in the list means changing it here as well.
        out.key(key, column == u"OUTROS_ACRESCIMENTOS"_s ? common::plainNumberOrEmpty(b, column) : columnText(b, column));
    }
    out.blank();
    out.constant(u"SALVARBOLETO"_s);
    // Asked before the lines are taken, so a run with a missing required value returns its message
    // and no partial slip.
    if (!out.missing().isEmpty())
        return stop(out.missing());
    result.lines = out.take();
    return result;
}

} // namespace finance
