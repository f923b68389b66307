#pragma once

#include <QString>

namespace platform {
class ComboBox;
}

// Combo boxes of partners, addresses, contacts and payment terms, filled from the session's
// database; and the one partner lookup that talks to the user.
namespace common {

// Live partners by legal name (tipoNome kRazaoSocial) or trade name (kFantasia), of a partner
// kind (LookupKinds.h): kTodasEntidades, kClientes, kFornecedores, kFuncionarios,
// kClientesOuFornecedores, kFuncionarioFornecedor.
void CARREGA_COMBO_ENTIDADES(platform::ComboBox& combo, int tipoNome, int tipoEntidade);
// Live suppliers by trade name.
void CARREGA_COMBO_FORNECEDORES(platform::ComboBox& combo);
// Live marketplaces by trade name.
void CARREGA_COMBO_ENTIDADES_MARKETPLACE(platform::ComboBox& combo);
// The partner's live address types; errors leave the box empty.
void CARREGA_COMBO_ENDERECOS_ENTIDADE(platform::ComboBox& combo, qint64 idEntidade);
// The partner's live contacts by name; errors leave the box empty.
void CARREGA_COMBO_CONTATOS_ENTIDADE(platform::ComboBox& combo, qint64 idEntidade);
void CARREGA_COMBO_FORMA_PGTO(platform::ComboBox& combo);

// The state of the partner's live main address; says "UF NÃO encontrada." and gives the
// empty text when it has none.
[[nodiscard]] QString RETORNA_UF_ENDERECO_PRINCIPAL(qint64 idEntidade);

} // namespace common
