#include "partners/PartnerChecks.h"

#include "common/DocumentChecks.h"

namespace partners {

using namespace Qt::StringLiterals;

QString partnerSaveProblem(const QString& razaoSocial, const QString& cnpj, bool cliente, bool fornecedor, bool colaborador)
{
    if (razaoSocial.isEmpty())
        return u"Preencha o campo Razão Social."_s;
    if (cnpj.isEmpty())
        return u"Preencha o campo CNPJ/CPF."_s;
    if (!cliente && !fornecedor && !colaborador)
        return u"Escolha uma das opções:\r\n- Cliente\r\n- Fornecedor\r\n- Colaborador"_s;
    return {};
}

DocumentKind documentKind(const QString& number)
{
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
