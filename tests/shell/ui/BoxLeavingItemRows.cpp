// The leaving table's rows of the item register and the NCM exceptions by state.
#include "BoxLeavingTable.h"

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::Decimal;
using platform::DialogAnswer;

namespace {

// Lets the checks write expected values such as 11.10, which fromInt cannot give. A text that
// cannot be read becomes zero without any failure, so a slip in an expected value shows up as a
// comparison with 0.
Decimal decOrZero(const char* text)
{
    return Decimal::fromSql(QString::fromLatin1(text)).value_or(Decimal());
}

// The link between an entry and its check: newItem types this name and storedItem searches for it,
// so both have to build it here. For n = 3 it is "ITEM DE SAIDA 3".
QString itemName(int n)
{
    return u"ITEM DE SAIDA %1"_s.arg(n);
}

// "ADICIONAR" on the list (back from the item the last save left open), the item's
// descriptions and codes and its purpose: what the save asks for.
bool newItem(BoxLeavingDesk& desk, QWidget* window, int n)
{
    // "ADICIONAR" belongs to the list, so an item still open is closed first. When the list
    // already shows, nothing is pressed.
    if (window->findChild<QWidget*>(u"frame_Item"_s)->isVisible() && !desk.press(window, u"cmd_fechar_registro"_s))
        return false;
    // Name and code both carry n, which keeps repeated entries apart in the register.
    return desk.press(window, u"cmd_NovoRegistro"_s) && desk.typeInto(window, u"txt_DescricaoComercial"_s, itemName(n))
        && desk.typeInto(window, u"txt_DesenhoComercial"_s, u"IS-%1"_s.arg(n)) && desk.pick(window, u"cbo_FinalidadeProduto"_s, u"VENDA"_s);
}

// Finds the item by the description newItem typed, so n must not be used for two items. Only three
// columns are read; a check on another one needs it added to the SELECT.
std::optional<platform::Row> storedItem(BoxLeavingDesk& desk, int n)
{
    return desk.db().selectOne(u"SELECT ID_NCM, MARKUP, VALOR_VENDA FROM ITEM WHERE DESCRI_EXT_ITEM = ? AND EXCLUIDO = ?"_s,
        { itemName(n), false });
}

// "ADICIONAR" on the exceptions (the save closed the last one's frame).
bool newException(BoxLeavingDesk& desk, QWidget* window)
{
    return desk.press(window, u"cmd_add_excecao"_s);
}

// The exception stored for the entry's NCM; the replication offered after its save declined.
std::optional<platform::Row> storedException(BoxLeavingDesk& desk, const QString& ncm)
{
    // The code leads to the exception through the NCM table, so the caller needs no id. One
    // exception per code is expected, which is why the rows answer No to the replication and each
    // take codes of their own.
    return desk.db().selectOne(u"SELECT E.ID_ESTADO, E.ICMS_INTERNO, E.ICMS_INTER_ESTADUAL, E.DIFERENCIAL_ALIQUOTA_INTER "
                               "FROM NCM_EXCECOES_ESTADO E JOIN NCM N ON N.ID_NCM = E.ID_NCM WHERE N.NCM = ? AND E.EXCLUIDO = ?"_s,
        { ncm, false });
}

// Starting offsets for ncmCode, one for each exception row. Entry n = 2 takes the codes at 102,
// 202 and 302, so the rows never meet on one NCM while n stays below 100. The NCM table must hold
// more than 300 + n codes that are not excluded. The item rows count from 0.
constexpr int kExceptionNcm = 100;
constexpr int kDifferenceNcm = 200;
constexpr int kStateNcm = 300;

} // namespace

std::vector<LeavingRow> itemAndFiscalRows()
{
    return {
        { "items/ui/ItemBoxes.cpp txt_MarkUp: the sale value", "form_ITEM",
            [](BoxLeavingDesk& desk, QWidget* window, int n) {
                // The structure price of 10 is typed before the markup, because the sale value is
                // worked out from both.
                return newItem(desk, window, n) && desk.showTab(window, u"SST_CadProduto"_s, u"Comercial / Tributos"_s)
                    && desk.typeInto(window, u"txt_Preco_Estrutura"_s, u"10"_s);
            },
            "txt_MarkUp", typing("11"), "cmd_SalvarProduto",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                // value() gives an empty text for an index outside the list, so a save that told
                // nothing fails the comparison instead of reading past the list.
                EXPECT_EQ(told.value(told.size() - 1), u"Salvo com Sucesso"_s);
                const auto item = storedItem(desk, n);
                ASSERT_TRUE(item);
                EXPECT_EQ(item->decimal(u"MARKUP"_s), decOrZero("11"));
                // 10 plus 11 percent is 11.10. Another value would mean the save took the sale
                // value as it stood before the markup box was left.
                EXPECT_EQ(item->decimal(u"VALOR_VENDA"_s), decOrZero("11.10")) << "the sale value of the markup before";
            } },
        { "items/ui/ItemBoxes.cpp cbo_NCM_LostFocus: the NCM of the typed code", "form_ITEM",
            [](BoxLeavingDesk& desk, QWidget* window, int n) { return newItem(desk, window, n); }, "cbo_NCM", [](BoxLeavingDesk& desk, int n) { return ncmCode(desk, n); }, "cmd_SalvarProduto",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                EXPECT_EQ(told.value(told.size() - 1), u"Salvo com Sucesso"_s);
                EXPECT_EQ(timesTold(told, u"Código do NCM não encontrado no cadastro. Verifique."_s), 0);
                const auto item = storedItem(desk, n);
                ASSERT_TRUE(item);
                // ncmCode is asked again with the same n and gives the code that was typed.
                // Comparing ids proves that the code was looked up, which the missing warning
                // alone would not.
                EXPECT_EQ(item->int64(u"ID_NCM"_s), ncmId(desk, ncmCode(desk, n))) << "the typed NCM was not read";
            } },
        { "fiscal/ui/Form_Excecao_NCM.cpp cbo_NCM_LostFocus: the NCM of the typed code", "Form_Excecao_NCM",
            [](BoxLeavingDesk& desk, QWidget* window, int) {
                desk.dialogs().answerMessage(DialogAnswer::No); // "Deseja replicar esse NCM para todos os Estados?"
                // The state is picked first so that the NCM is the last box filled before the
                // save. The row on the typed state does it the other way round.
                return newException(desk, window) && desk.pick(window, u"cbo_UF_Destino"_s, u"RJ"_s);
            },
            "cbo_NCM", [](BoxLeavingDesk& desk, int n) { return ncmCode(desk, kExceptionNcm + n); }, "cmd_SalvarUnidadeMedida",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                EXPECT_EQ(timesTold(told, u"NCM Inválido. Reveja o NCM ou confirme se o mesmo já está cadastrado."_s), 0);
                // The offer to replicate comes with the save, so its being told shows that the
                // entry got that far.
                EXPECT_TRUE(told.contains(u"Deseja replicar esse NCM para todos os Estados?"_s)) << told.join(u" | "_s).toStdString();
                EXPECT_TRUE(storedException(desk, ncmCode(desk, kExceptionNcm + n))) << "no exception of the typed NCM";
            } },
        { "fiscal/ui/Form_Excecao_NCM.cpp the rates left: the rate difference", "Form_Excecao_NCM",
            [](BoxLeavingDesk& desk, QWidget* window, int n) {
                desk.dialogs().answerMessage(DialogAnswer::No); // "Deseja replicar esse NCM para todos os Estados?"
                // The NCM is left with Tab here, so it has been read before the rate is typed and
                // only the leaving of the rate remains to be tested.
                return newException(desk, window) && desk.pick(window, u"cbo_UF_Destino"_s, u"RJ"_s)
                    && desk.typeIntoCombo(window, u"cbo_NCM"_s, ncmCode(desk, kDifferenceNcm + n)) && desk.tab();
            },
            "txt_ICMS_Interno", typing("25"), "cmd_SalvarUnidadeMedida",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                const auto stored = storedException(desk, ncmCode(desk, kDifferenceNcm + n));
                ASSERT_TRUE(stored) << told.join(u" | "_s).toStdString();
                EXPECT_EQ(stored->decimal(u"ICMS_INTERNO"_s), decOrZero("25"));
                // The interstate rate is taken from the stored row and not fixed here, so the
                // check holds for whatever rate the form filled in. With 12 stored, the difference
                // must be 25 - 12 = 13.
                EXPECT_EQ(stored->decimal(u"DIFERENCIAL_ALIQUOTA_INTER"_s), decOrZero("25") - stored->decimal(u"ICMS_INTER_ESTADUAL"_s))
                    << "the difference of the rates before";
            } },
        { "platform/widgets/ComboBox.cpp the folded-name pick: a typed state (NCM exception)", "Form_Excecao_NCM",
            [](BoxLeavingDesk& desk, QWidget* window, int n) {
                desk.dialogs().answerMessage(DialogAnswer::No); // "Deseja replicar esse NCM para todos os Estados?"
                return newException(desk, window) && desk.typeIntoCombo(window, u"cbo_NCM"_s, ncmCode(desk, kStateNcm + n)) && desk.tab();
            },
            "cbo_UF_Destino", typing("rj"), "cmd_SalvarUnidadeMedida",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                // "rj" is typed in small letters and must be matched to the state RJ, whose id is
                // compared below, without the warning of an invalid state.
                EXPECT_EQ(timesTold(told, u"UF Destino Inválido."_s), 0);
                const auto stored = storedException(desk, ncmCode(desk, kStateNcm + n));
                ASSERT_TRUE(stored) << told.join(u" | "_s).toStdString();
                EXPECT_EQ(stored->int64(u"ID_ESTADO"_s), desk.number(u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, { u"RJ"_s }));
            } },
    };
}

} // namespace testing_support
