/*
 * Checks a partner's typed data before it is saved and classifies its document number. The
 * required-field check looks only at emptiness and at the three roles; readPartnerTexts then tests
 * each box against its ENTIDADE column and fills the record. Problems come back as message texts,
 * an empty text meaning that none was found.
 */
#include "partners/PartnerChecks.h"

#include "common/DocumentChecks.h"
#include "partners/PartnerRecord.h"
#include "platform/data/TypedValue.h"

namespace partners {

using namespace Qt::StringLiterals;

QString partnerSaveProblem(const QString& razaoSocial, const QString& cnpj, bool cliente, bool fornecedor, bool colaborador)
{
    // The order decides which message is shown: with both name and number empty, only the name is
    // reported.
    if (razaoSocial.isEmpty())
        return u"Preencha o campo Razão Social."_s;
    if (cnpj.isEmpty())
        return u"Preencha o campo CNPJ/CPF."_s;
    if (!cliente && !fornecedor && !colaborador)
        return u"Escolha uma das opções:\r\n- Cliente\r\n- Fornecedor\r\n- Colaborador"_s;
    return {};
}

QString readPartnerTexts(platform::Database& db, const PartnerTexts& texts, PartnerRecord& r)
{
    // One object reads all the boxes and keeps the refusal, so the order of the calls decides
    // which box is named first. Reading does not stop at a refusal and the record is filled as it
    // goes, so the caller must look at the returned text before using the record.
    platform::TypedBoxes boxes(db, u"ENTIDADE"_s);
    platform::BoxRule zeroWhenEmpty;
    zeroWhenEmpty.emptyIsZero = true;
    r.RazaoSocial = boxes.text(u"RazaoSocial"_s, u"Razão Social"_s, texts.razaoSocial);
    r.Fantasia = boxes.text(u"Fantasia"_s, u"Nome Fantasia"_s, texts.fantasia);
    r.CNPJ = boxes.text(u"CNPJ"_s, u"CNPJ  (apenas números)"_s, texts.cnpj);
    r.IE = boxes.text(u"IE"_s, u"I.E."_s, texts.ie);
    r.IE_SUBS = boxes.text(u"IE_SUBS"_s, u"I.E.-ST"_s, texts.ieSt);
    r.Inscr_Municipal = boxes.text(u"Inscr_Municipal"_s, u"Inscr.Municipal"_s, texts.im);
    r.Inscr_Suframa = boxes.text(u"Inscr_Suframa"_s, u"SUFRAMA"_s, texts.suframa);
    r.CNAE = boxes.text(u"CNAE"_s, u"CNAE"_s, texts.cnae);
    r.Data_Abertura = boxes.date(u"Data_Abertura"_s, u"DT.Abertura"_s, texts.abertura);
    r.Site = boxes.text(u"Site"_s, u"Site"_s, texts.site);
    r.Email_NFe = boxes.text(u"Email_NFe"_s, u"Email NFe"_s, texts.emailNfe);
    r.Email = boxes.text(u"Email"_s, u"Email Principal"_s, texts.email);
    r.Telefone = boxes.text(u"Telefone"_s, u"Telefone"_s, texts.telefone);
    r.Fax = boxes.text(u"Fax"_s, u"FAX Principal"_s, texts.fax);
    r.OBS = boxes.text(u"OBS"_s, u"Observações"_s, texts.obs);
    r.Credito_Pre_Aprovado = boxes.decimal(u"Credito_Pre_Aprovado"_s, u"Limite Pré Aprovado R$"_s, texts.limite, zeroWhenEmpty);
    r.Comissao = boxes.decimal(u"Comissao"_s, u"% Comissão"_s, texts.comissao, zeroWhenEmpty);
    r.Observacao_Comercial = boxes.text(u"Observacao_Comercial"_s, u"Observações Comerciais"_s, texts.obsComerciais);
    return boxes.refusal();
}

DocumentKind documentKind(const QString& number)
{
    // Length is counted with any mask: "123.456.789-09" has 14 characters and is tried as a CNPJ,
    // so the number must come bare.
    if (number.size() == 11 && common::VALIDA_CPF(number))
        return DocumentKind::Cpf;
    if (number.size() == 14 && common::VALIDA_CNPJ(number))
        return DocumentKind::Cnpj;
    return DocumentKind::Invalid;
}

QString documentForList(const QString& number)
{
    return common::formatCpfCnpj(number);
}

} // namespace partners
