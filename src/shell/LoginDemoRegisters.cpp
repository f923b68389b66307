#include "shell/LoginDemoRegisters.h"

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

namespace shell {

using namespace Qt::StringLiterals;

namespace {

QVariant number(const char* text)
{
    return QVariant::fromValue(platform::Decimal::fromSql(QString::fromLatin1(text)).value_or(platform::Decimal()));
}

// Demo values of each state's general internal ICMS rate, percent (the README's demo section
// names their source and date); a real installation keeps its own in "Aliquotas por Estado".
const struct {
    const char* uf;
    const char* rate;
} kInternalIcms[] = {
    { "AC", "19" }, { "AL", "19" }, { "AM", "20" }, { "AP", "18" }, { "BA", "20.5" }, { "CE", "20" }, { "DF", "20" },
    { "ES", "17" }, { "GO", "19" }, { "MA", "22" }, { "MG", "18" }, { "MS", "17" }, { "MT", "17" }, { "PA", "19" },
    { "PB", "20" }, { "PE", "20.5" }, { "PI", "21" }, { "PR", "19.5" }, { "RJ", "20" }, { "RN", "18" }, { "RO", "19.5" },
    { "RR", "20" }, { "RS", "17" }, { "SC", "17" }, { "SE", "19" }, { "SP", "18" }, { "TO", "20" },
};

// The tax defaults an invoice item takes from its CFOP (codes of the official tables).
struct CfopDefaults {
    QString cfop;
    QString cstIpi;
    QString cstPisCofins;
};

class DemoWriter {
public:
    DemoWriter(platform::Database& db, const common::AuditStamp& stamp)
        : m_db(db)
        , m_stamp(stamp)
    {
    }

    qint64 insert(const QString& table, const QString& key, platform::ColumnValues values)
    {
        m_stamp.addTo(values, common::AuditWrite::Insert);
        return m_db.insert(table, key, values);
    }

    qint64 idOf(const QString& sql, const QVariantList& params)
    {
        return m_db.scalar(sql, params).toLongLong();
    }

    void units()
    {
        for (const auto& [code, name] : { std::pair { u"UN"_s, u"UNIDADE"_s }, { u"PC"_s, u"PECA"_s }, { u"KG"_s, u"QUILO"_s },
                 { u"M"_s, u"METRO"_s } })
            insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, code }, { u"Descricao"_s, name }, { u"Fator"_s, u"1"_s }, { u"EXCLUIDO"_s, false } });
    }

    void paymentTerms()
    {
        insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
            { { u"Descricao"_s, u"A VISTA"_s }, { u"Taxa"_s, number("0") }, { u"Parcelas"_s, 1 }, { u"Fator"_s, 0 }, { u"Incremental"_s, 0 },
                { u"EXCLUIDO"_s, false } });
        insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
            { { u"Descricao"_s, u"30/60 DIAS"_s }, { u"Taxa"_s, number("0") }, { u"Parcelas"_s, 2 }, { u"Fator"_s, 30 }, { u"Incremental"_s, 30 },
                { u"EXCLUIDO"_s, false } });
    }

    void stateRates()
    {
        for (const auto& state : kInternalIcms) {
            const QString uf = QString::fromLatin1(state.uf);
            const QVariant rate = number(state.rate);
            const qint64 id = idOf(u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, { uf });
            if (id == 0)
                continue;
            m_db.update(u"ESTADOS"_s, u"ID_ESTADO"_s, id, { { u"ICMS_INTERNO"_s, rate } });
            // A sale inside the state reads its rate from the state's pair with itself.
            m_db.execute(u"UPDATE ESTADOS_ALIQ_DESTINO SET ICMS_INTER_ESTADUAL = ?, DATA_ULT_ALT = ?, HORA_ULT_ALT = ?, USUARIO_ULT_ALT = ? "
                          "WHERE ID_ESTADO_ORIGEM = ? AND ID_ESTADO_DESTINO = ?"_s,
                { rate, m_stamp.date, m_stamp.time, m_stamp.user, id, id });
        }
    }

    // The first live row of the code; 0 when the reference list lacks it.
    qint64 cfopId(const QString& cfop)
    {
        return idOf(u"SELECT ID_CFOP FROM CFOP WHERE CFOP = ? AND EXCLUIDO = ? ORDER BY ID_CFOP LIMIT 1"_s, { cfop, false });
    }

    // The IPI legal framework code of a normal taxation ("999"), which a CFOP gives its items;
    // the reference lists bring no such code.
    qint64 celi()
    {
        if (const qint64 id = idOf(u"SELECT ID_CELI FROM CELI WHERE COD = ? AND EXCLUIDO = ?"_s, { u"999"_s, false }); id != 0)
            return id;
        return m_db.insert(u"CELI"_s, u"ID_CELI"_s,
            { { u"COD"_s, u"999"_s }, { u"Descricao"_s, u"TRIBUTACAO NORMAL IPI; OUTROS"_s }, { u"EXCLUIDO"_s, false } });
    }

    void cfopDefaults(const CfopDefaults& row, qint64 idCeli)
    {
        const qint64 id = cfopId(row.cfop);
        if (id == 0)
            return;
        platform::ColumnValues values {
            { u"ID_CELI"_s, idCeli },
            { u"Gera_Receita"_s, true },
            { u"ID_ORIGEM"_s, idOf(u"SELECT ID_ORIGEM FROM ORIGEM WHERE COD_ORIGEM = ?"_s, { u"0"_s }) },
            { u"ID_CST_ICMS"_s, idOf(u"SELECT ID_CST_ICMS FROM CST_ICMS WHERE COD_CST_ICMS = ? AND ID_CRT = ?"_s, { u"00"_s, 3 }) },
            { u"ID_CST_IPI"_s, idOf(u"SELECT ID_CST_IPI FROM CST_IPI WHERE COD_CST_IPI = ?"_s, { row.cstIpi }) },
            { u"ID_CST_PIS"_s, idOf(u"SELECT ID_CST_PIS FROM CST_PIS WHERE COD_CST_PIS = ?"_s, { row.cstPisCofins }) },
            { u"ID_CST_COFINS"_s, idOf(u"SELECT ID_CST_COFINS FROM CST_COFINS WHERE COD_CST_COFINS = ?"_s, { row.cstPisCofins }) },
        };
        m_stamp.addTo(values, common::AuditWrite::Change);
        m_db.update(u"CFOP"_s, u"ID_CFOP"_s, id, values);
    }

    void invoiceModel(qint64 idEmpresa, const QString& name, const QString& destination, const QString& cfop, bool isDefault)
    {
        insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
            { { u"ID_EMPRESA"_s, idEmpresa }, { u"Nome_Modelo"_s, name }, { u"SERIE"_s, 1 }, { u"TIPO_OPERACAO"_s, u"1 - Saida"_s },
                { u"DESTINO_OPERACAO"_s, destination }, { u"TIPO_EMISSAO"_s, u"1 - Emissão normal"_s },
                { u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s }, { u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s },
                { u"NATUREZA_OPERACAO"_s, u"VENDA DE MERCADORIA"_s }, { u"MEIO_PAGAMENTO"_s, u"15 - Boleto Bancário"_s },
                { u"TIPO_PAGAMENTO"_s, u"1 - Pagamento à prazo"_s }, { u"MODALIDADE_FRETE"_s, u"0 - do emitente"_s },
                { u"ID_CFOP_PADRAO"_s, cfopId(cfop) }, { u"PADRAO"_s, isDefault }, { u"EXCLUIDO"_s, false } });
    }

    void certificateLists()
    {
        for (const QString& test : { u"DIMENSIONAL"_s, u"DUREZA"_s, u"TRACAO"_s, u"COMPOSICAO QUIMICA"_s })
            m_db.insert(u"CERTIFICADO_MATERIAL_ENSAIO"_s, u"ID_ENSAIO"_s, { { u"ENSAIO"_s, test }, { u"EXCLUIDO"_s, false } });
        for (const QString& norm : { u"ABNT NBR ISO 6892-1"_s, u"ABNT NBR ISO 6508-1"_s, u"ABNT NBR 8404"_s })
            m_db.insert(u"CERTIFICADO_MATERIAL_NORMA"_s, u"ID_NORMA"_s, { { u"NORMA"_s, norm }, { u"EXCLUIDO"_s, false } });
    }

    // A bank with one account and its billing agreement, so that a slip and its slip file can
    // be issued at once. The bank's code is Banco do Brasil's (a slip reader knows it); the
    // branch, account and agreement numbers are made up, each check digit by the bank's rule.
    void slipBank()
    {
        const qint64 idBanco = insert(u"BANCOS"_s, u"ID_BANCO"_s,
            { { u"COD"_s, u"001"_s }, { u"BANCO"_s, kDemoBank }, { u"FANTASIA"_s, u"BANCO DO BRASIL - DEMO"_s }, { u"EXCLUIDO"_s, false } });
        const qint64 idConta = insert(u"BANCOS_CONTAS"_s, u"ID_BANCO_CONTA"_s,
            { { u"ID_BANCO"_s, idBanco }, { u"Agencia"_s, u"1234"_s }, { u"Agencia_Digito"_s, u"3"_s }, { u"Conta"_s, u"12345"_s },
                { u"Conta_Digito"_s, u"5"_s }, { u"Apelido_Conta"_s, kDemoAccount }, { u"ContaTipo"_s, u"Corrente"_s },
                { u"ContaValidacaoAtiva"_s, false }, { u"ContaImpressaoAtualizada"_s, false }, { u"EXCLUIDO"_s, false } });
        // No bank interface credential: the demo's key is public.
        insert(u"BANCOS_CONTAS_CONVENIOS"_s, u"ID_BANCO_CONTA_CONVENIO"_s,
            { { u"ID_BANCO"_s, idBanco }, { u"ID_BANCO_CONTA"_s, idConta }, { u"ConvenioNumero"_s, kDemoAgreement },
                { u"ConvenioDescricao"_s, u"CONVENIO DE DEMONSTRACAO"_s }, { u"ConvenioCarteira"_s, u"17"_s },
                { u"ConvenioPadraoCNAB"_s, u"240"_s }, { u"ConvenioNumeroRemessa"_s, u"1"_s }, { u"ConvenioDensidaDeRemessa"_s, u"1600"_s },
                { u"ConvenioReiniciarDiariamente"_s, false }, { u"ConvenioUtilizaVan"_s, false }, { u"ConvenioRegistroInstantaneo"_s, false },
                { u"ConvenioNossoNumeroBanco"_s, false }, { u"EXCLUIDO"_s, false } });
    }

private:
    platform::Database& m_db;
    const common::AuditStamp& m_stamp;
};

} // namespace

const QString kDemoBank = u"BANCO DO BRASIL S.A. - DEMONSTRACAO"_s;
const QString kDemoAccount = u"CONTA DE DEMONSTRACAO"_s;
const QString kDemoAgreement = u"1234567"_s;

void seedDemoRegisters(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idUsuario)
{
    DemoWriter demo(db, stamp);
    demo.units();
    demo.paymentTerms();
    demo.insert(u"NATUREZA_OPERACAO"_s, u"ID_NATUREZA"_s, { { u"NATUREZA_OPERACAO"_s, u"VENDA DE MERCADORIA"_s }, { u"EXCLUIDO"_s, false } });
    demo.stateRates();
    // Sales inside and outside the state, and the purchase inside it: all of them bill.
    const qint64 idCeli = demo.celi();
    demo.cfopDefaults({ u"5101"_s, u"50"_s, u"01"_s }, idCeli);
    demo.cfopDefaults({ u"6101"_s, u"50"_s, u"01"_s }, idCeli);
    demo.cfopDefaults({ u"1101"_s, u"00"_s, u"50"_s }, idCeli);
    demo.invoiceModel(idEmpresa, u"VENDA DENTRO DO ESTADO - DEMONSTRACAO"_s, u"1 - Operação interna"_s, u"5101"_s, true);
    demo.invoiceModel(idEmpresa, u"VENDA FORA DO ESTADO - DEMONSTRACAO"_s, u"2 - Operação interestadual"_s, u"6101"_s, false);
    demo.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        { { u"EXCLUIDO"_s, false }, { u"RazaoSocial"_s, u"COLABORADOR DE DEMONSTRACAO"_s }, { u"Fantasia"_s, u"COLABORADOR DEMO"_s },
            { u"Tipo_Funcionario"_s, true } });
    // The demo user approves supplier quotations up to this amount.
    db.update(u"USUARIOS"_s, u"ID_USUARIO"_s, idUsuario, { { u"Aprovar_Cotacao"_s, true }, { u"Valor_Aprovado"_s, number("1000000") } });
    demo.certificateLists();
    demo.slipBank();
    // The seeded warehouse belongs to no company until the demo company takes it, so that
    // the company's stock reports see its balances.
    db.execute(u"UPDATE ESTOQUE_DEPOSITOS SET ID_EMPRESA = ? WHERE Nome_Deposito = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
        { idEmpresa, u"Principal"_s, 0, false });
}

} // namespace shell
