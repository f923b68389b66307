/*
 * Pins down the table behind the main menu: how many entries it has per flag and kind, their
 * order, and the links from entries to parents and module titles. The tests only read it, scanning
 * mainMenuEntries() for counts and order and calling findMainMenuEntry() for single entries by
 * name. The counts and lists are exact, so adding, removing, renaming or re-flagging an entry
 * usually means changing the expected values here too.
 */
#include "shell/MainMenuEntries.h"

#include <QSet>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace {

using shell::MainMenuEntry;
using shell::MenuKind;

// Runs the test on each entry of the table, so an expected count of 1 also proves that no second
// entry matches.
int countWhere(const std::function<bool(const MainMenuEntry&)>& test)
{
    int count = 0;
    for (const MainMenuEntry& entry : shell::mainMenuEntries())
        count += test(entry) ? 1 : 0;
    return count;
}

TEST(MainMenuEntries, TheTreeHasTheDesignedShapeAndFlags)
{
    EXPECT_EQ(shell::mainMenuEntries().size(), 217u);
    EXPECT_EQ(countWhere([](const MainMenuEntry& e) { return e.isTopLevel(); }), 17);
    // "Emissão de Boletos" is reachable: its window keeps the company's bank slips; so is
    // "Formação Preços de Venda", whose window works prices out.
    EXPECT_EQ(countWhere([](const MainMenuEntry& e) { return !e.enabled; }), 25);
    // Name and flag are tested together: the count drops to 0 both when the entry is gone and when
    // it is disabled, and rises to 2 if an enabled entry repeats the name.
    EXPECT_EQ(countWhere([](const MainMenuEntry& e) { return e.nameText() == QStringLiteral("formacaoprecosvenda") && e.enabled; }), 1);
    EXPECT_EQ(countWhere([](const MainMenuEntry& e) { return e.nameText() == QStringLiteral("emissaoboleto") && e.enabled; }), 1);
    EXPECT_EQ(countWhere([](const MainMenuEntry& e) { return !e.visible; }), 1);
    EXPECT_EQ(countWhere([](const MainMenuEntry& e) { return e.kind == MenuKind::Window; }), 55);
    EXPECT_EQ(countWhere([](const MainMenuEntry& e) { return e.kind == MenuKind::Report; }), 98);
    EXPECT_EQ(countWhere([](const MainMenuEntry& e) { return e.kind == MenuKind::Export; }), 2);
    EXPECT_EQ(countWhere([](const MainMenuEntry& e) { return e.payables; }), 10);

    // The loop keeps the last invisible entry it meets; as the count above expects exactly one,
    // that is the only one. The ASSERT ends the test before a null pointer is read.
    const MainMenuEntry* hidden = nullptr;
    for (const MainMenuEntry& e : shell::mainMenuEntries()) {
        if (!e.visible)
            hidden = &e;
    }
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->nameText(), QStringLiteral("relatoriostatusdospedidos"));
    EXPECT_FALSE(hidden->enabled);
}

TEST(MainMenuEntries, NamesAreUniqueAndEveryParentComesFirstAsATitleOrSubmenu)
{
    // Holds only the names already passed. Looking a parent up here therefore checks the order as
    // well as the existence: a parent listed after its child fails, and so does an entry naming
    // itself as parent.
    QSet<QString> seen;
    for (const MainMenuEntry& e : shell::mainMenuEntries()) {
        EXPECT_FALSE(seen.contains(e.nameText())) << e.name;
        if (!e.isTopLevel()) {
            EXPECT_TRUE(seen.contains(e.parentText())) << e.name;
            const MainMenuEntry* parent = shell::findMainMenuEntry(e.parentText());
            // An ASSERT, because the next line reads the parent's kind. The other checks are
            // EXPECTs, so one run reports the faults of many entries.
            ASSERT_NE(parent, nullptr) << e.name;
            EXPECT_TRUE(parent->kind == MenuKind::Submenu || parent->kind == MenuKind::ModuleTitle) << e.name;
        }
        EXPECT_FALSE(e.captionText().isEmpty()) << e.name;
        // These three kinds must name what they open; for the remaining kinds an empty target is
        // allowed here.
        if (e.kind == MenuKind::Window || e.kind == MenuKind::Report || e.kind == MenuKind::Export) {
            EXPECT_FALSE(e.targetText().isEmpty()) << e.name;
        }
        seen.insert(e.nameText());
    }
    // These names hold letters outside ASCII, so the lookup is tried with them too; fromUtf8 turns
    // the literal's bytes into the same characters.
    for (const char* name : {"listapreços", "listapreçoscliente", "relatoriocomissões", "pagarlançamento"})
        EXPECT_NE(shell::findMainMenuEntry(QString::fromUtf8(name)), nullptr) << name;
}

TEST(MainMenuEntries, TenModuleTitlesGuardTheirEntriesWithTheirRights)
{
    // Each pair is an entry's name and the right that guards it, which a module title carries as
    // its target text.
    const std::vector<std::pair<QString, QString>> titles{
        {"CadastroS", "Gestao_Cadastros"},      {"recebimento", "Gestao_Recebimento_Nota"},
        {"Gestao_Estoque", "Gestao_Estoque"},   {"gestaodecompras", "Gestao_Compras"},
        {"gestaodevendas", "Gestao_Vendas"},    {"faturamentoNFe", "Gestao_Faturamento"},
        {"GestaoFinanceira", "Gestao_Financeira"}, {"GestaoPlanejamento", "Gestao_PPCP"},
        {"GestaoQualidade", "Gestao_Qualidade"}, {"gestaoBI", "Gestao_BI"}};
    // With ten titles in all and the ten different names below found as titles, no title can exist
    // outside this list.
    EXPECT_EQ(countWhere([](const MainMenuEntry& e) { return e.kind == MenuKind::ModuleTitle; }), 10);
    for (const auto& [name, right] : titles) {
        const MainMenuEntry* title = shell::findMainMenuEntry(name);
        ASSERT_NE(title, nullptr) << name.toStdString();
        EXPECT_EQ(title->kind, MenuKind::ModuleTitle);
        EXPECT_EQ(title->targetText(), right);
    }
    // Deep entries find their module; the integrations and the bar's own entries have none.
    EXPECT_EQ(shell::moduleTitleOf(*shell::findMainMenuEntry(QStringLiteral("vales_emitidos_listaCorrida")))->nameText(),
              QStringLiteral("gestaodevendas"));
    EXPECT_EQ(shell::moduleTitleOf(*shell::findMainMenuEntry(QStringLiteral("mnu_Importar_PedidosOk"))), nullptr);
    EXPECT_EQ(shell::moduleTitleOf(*shell::findMainMenuEntry(QStringLiteral("EndsGame"))), nullptr);

    // Gathered in table order, so the comparison below checks the order of the entries besides
    // which ones they are.
    QStringList masters;
    for (const MainMenuEntry& e : shell::mainMenuEntries()) {
        if (e.masterOnly)
            masters << e.nameText();
    }
    EXPECT_EQ(masters, (QStringList{"Plano_Fundo", "Usuarios", "mapeamento_user"}));
}

TEST(MainMenuEntries, TheLineEntriesAreOrdinaryEntries)
{
    const QString line(35, QLatin1Char('-'));
    const std::vector<std::pair<QString, QString>> lines{{"linha1", "Form_RASTREIO_MANUTENCAO"},
                                                         {"linha2", "Form_Pelmora"},
                                                         {"linha3", "Form_PlanoContas_PESQUISA"},
                                                         {"linha4", ""}};
    for (const auto& [name, window] : lines) {
        const MainMenuEntry* e = shell::findMainMenuEntry(name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->captionText(), line);
        // The expected kind follows from the pair: an entry given a window name must open a
        // window, one without a name must do nothing.
        EXPECT_EQ(e->kind, window.isEmpty() ? MenuKind::NoAction : MenuKind::Window);
        EXPECT_EQ(e->targetText(), window);
    }
}

TEST(MainMenuEntries, TheBarEndsWithSupportUpdateLogOffAndExit)
{
    // Top-level names in table order; the whole list is compared, so moving one entry on the bar
    // fails as surely as losing one.
    QStringList bar;
    for (const MainMenuEntry& e : shell::mainMenuEntries()) {
        if (e.isTopLevel())
            bar << e.nameText();
    }
    EXPECT_EQ(bar, (QStringList{"CadastroS", "recebimento", "Gestao_Estoque", "gestaodecompras", "gestaodevendas",
                                "faturamentoNFe", "GestaoFinanceira", "os", "GestaoPlanejamento", "GestaoQualidade",
                                "gestaoBI", "gestaopessoal", "Mnu_Integracoes", "callSuporte", "atualizacoes", "Login",
                                "EndsGame"}));
    EXPECT_EQ(shell::findMainMenuEntry(QStringLiteral("Login"))->action, shell::MenuAction::LogOff);
    EXPECT_EQ(shell::findMainMenuEntry(QStringLiteral("EndsGame"))->action, shell::MenuAction::Exit);
    EXPECT_EQ(shell::findMainMenuEntry(QStringLiteral("atualizacoes"))->action, shell::MenuAction::ProgramUpdate);
    EXPECT_EQ(shell::findMainMenuEntry(QStringLiteral("Plano_Fundo"))->action, shell::MenuAction::BackgroundPicture);
}

} // namespace
