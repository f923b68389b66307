#include "production/schema/ProductionSchema.h"

using platform::TableDef;
using platform::ViewDef;

namespace production {

namespace {

// Registers shared by all companies.
TableDef operacoes()
{
    return TableDef("OPERACOES")
        .key("ID_OPERACOES")
        .text("Operacao_Nome", 100)
        .flag("EXCLUIDO")
        .audit()
        .index({ "EXCLUIDO", "Operacao_Nome" })
        .index({ "Operacao_Nome" });
}

TableDef motivoRefugo()
{
    return TableDef("MOTIVO_REFUGO")
        .key("ID_MOTIVO_REFUGO")
        .text("Motivo_Refugo", 100)
        .text("Carac_Motivo_Refugo", 100)
        .flag("EXCLUIDO")
        .audit()
        .index({ "EXCLUIDO", "Motivo_Refugo" })
        .index({ "Motivo_Refugo" });
}

// A sales-order item taken into planning; Numero_OP is the manufacturing order it went
// into, 0 while it waits.
TableDef pcp()
{
    return TableDef("PCP")
        .key("ID_PCP")
        .id("ID_PEDIDO_VENDA_ITEM")
        .id("ID_PEDIDO_VENDA")
        .integer("NUM_ITEM")
        .id("ID_ITEM")
        .quantity("Quantidade")
        .date("Prazo_Entrega")
        .flag("OP_Gerada")
        .id("Numero_OP")
        .defaultValue("0")
        .flag("EXCLUIDO")
        .audit()
        .index({ "ID_PEDIDO_VENDA_ITEM", "EXCLUIDO" })
        .index({ "EXCLUIDO", "OP_Gerada" })
        .index({ "Numero_OP" });
}

// The produced, released and scrapped totals are rebuilt from the postings and start at 0.
TableDef ordemProducao()
{
    return TableDef("ORDEM_PRODUCAO")
        .key("ID_OP")
        .id("ID_ITEM")
        .quantity("Quantidade")
        .quantity("Quantidade_OP")
        .defaultValue("0")
        .date("Prazo_Entrega")
        .date("Data_Inicio_Producao")
        .memo("OBS")
        .id("ID_ITEM_ROTEIRO")
        .defaultValue("0")
        .memo("IDs_PCP_Consulta")
        .quantity("Quantidade_Produzida")
        .defaultValue("0")
        .quantity("Quantidade_Liberada")
        .defaultValue("0")
        .quantity("Quantidade_Refugo")
        .defaultValue("0")
        .flag("ENCERRADA")
        .flag("EXCLUIDO")
        .audit()
        .index({ "EXCLUIDO", "ENCERRADA", "Prazo_Entrega", "ID_ITEM" })
        .index({ "ID_ITEM" });
}

// A posting always belongs to a stored order, and an order with postings is never removed.
TableDef ordemProducaoLancamento()
{
    return TableDef("ORDEM_PRODUCAO_LANCAMENTO")
        .key("ID_OP_LANCAMENTO")
        .id("ID_OP", "ORDEM_PRODUCAO", "ID_OP")
        .id("ID_ITEM")
        .id("ID_ITEM_ROTEIRO")
        .defaultValue("0")
        .notNull()
        .id("ID_ITEM_ROTEIRO_OPERACAO")
        .defaultValue("0")
        .notNull()
        .quantity("Quantidade_Aprovada")
        .defaultValue("0")
        .quantity("Quantidade_Refugo")
        .defaultValue("0")
        .id("ID_MOTIVO_REFUGO")
        .defaultValue("0")
        .id("ID_ENTIDADE_COLABORADOR")
        .memo("OBS")
        .flag("EXCLUIDO")
        // True for a posting saved once movement rows were tied to it: its delete moves back
        // its own rows only. Older postings keep false.
        .flag("MovementsTied")
        .audit()
        .index({ "ID_OP", "EXCLUIDO" })
        .index({ "DATA_CADASTRO", "EXCLUIDO" });
}

TableDef maquinasEquipamentos()
{
    return TableDef("MAQUINAS_EQUIPAMENTOS")
        .key("ID_MAQUINA_EQUIPAMENTO")
        .id("ID_EMPRESA")
        .text("Descricaco_Maq_Equip", platform::kIndexedTextLength)
        .quantity("Vida_Util")
        .defaultValue("0")
        .integer("Periodicidade_Manutencao")
        .defaultValue("0")
        .integer("Preventiva_Periodo_Dia")
        .defaultValue("0")
        .text("Ativo_Revenda")
        .text("Status")
        .integer("Ano_Fabricacao")
        .decimal("Altura", 15, 2)
        .defaultValue("0")
        .decimal("Largura", 15, 2)
        .defaultValue("0")
        .decimal("Profundidade", 15, 2)
        .defaultValue("0")
        .quantity("Peso")
        .defaultValue("0")
        .flag("EXCLUIDO")
        .audit()
        .index({ "EXCLUIDO", "Descricaco_Maq_Equip" });
}

// Downtime and maintenance history, parts used and pictures exist only under a stored
// machine (and parts under a stored maintenance), which the references enforce.
TableDef maquinasEquipamentosManutencao()
{
    return TableDef("MAQUINAS_EQUIPAMENTOS_MANUTENCAO")
        .key("ID_MAQUINA_EQUIPAMENTO_MANUTENCAO")
        .id("ID_EMPRESA")
        .id("ID_MAQUINA_EQUIPAMENTO", "MAQUINAS_EQUIPAMENTOS", "ID_MAQUINA_EQUIPAMENTO")
        .text("Tipo_Manutencao")
        .date("Data_Parada")
        .date("Data_Liberacao")
        .decimal("Horas_Paradas", 10, 2)
        .text("Turno")
        .memo("Motivo")
        .id("ID_ENTIDADE_COLABORADOR")
        .defaultValue("0")
        .id("ID_ENTIDADE_RESPONSAVEL")
        .defaultValue("0")
        .audit()
        .flag("EXCLUIDO")
        .index({ "ID_MAQUINA_EQUIPAMENTO", "EXCLUIDO", "Data_Parada" })
        .index({ "Data_Parada" });
}

// The picture's own bytes are kept beside the path it was chosen from, so that it still
// shows when the file has moved or the workstation cannot reach it.
TableDef maquinasEquipamentosImagens()
{
    return TableDef("MAQUINAS_EQUIPAMENTOS_IMAGENS")
        .key("ID_MAQUINA_EQUIPAMENTO_IMAGEM")
        .id("ID_EMPRESA")
        .id("ID_MAQUINA_EQUIPAMENTO", "MAQUINAS_EQUIPAMENTOS", "ID_MAQUINA_EQUIPAMENTO")
        .text("Descricaco_Imagem")
        .text("Caminho_Imagem")
        .blob("PictureBytes")
        .memo("OBS")
        .flag("EXCLUIDO")
        .audit()
        .index({ "ID_MAQUINA_EQUIPAMENTO", "EXCLUIDO", "DATA_CADASTRO" });
}

TableDef maquinasEquipamentosManutencaoItens()
{
    return TableDef("MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS")
        .key("ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM")
        .id("ID_EMPRESA")
        .id("ID_MAQUINA_EQUIPAMENTO_MANUTENCAO", "MAQUINAS_EQUIPAMENTOS_MANUTENCAO", "ID_MAQUINA_EQUIPAMENTO_MANUTENCAO")
        .id("ID_MAQUINA_EQUIPAMENTO", "MAQUINAS_EQUIPAMENTOS", "ID_MAQUINA_EQUIPAMENTO")
        .id("ID_ITEM")
        .defaultValue("0")
        .date("Data_Uso")
        .quantity("Quantidade")
        .defaultValue("0")
        .money("Valor")
        .defaultValue("0")
        .memo("OBS")
        .audit()
        .flag("EXCLUIDO")
        .index({ "ID_MAQUINA_EQUIPAMENTO_MANUTENCAO", "EXCLUIDO", "Data_Uso" });
}

// Technical sheets, selected by number by the press-reaction report; no window fills them.
TableDef fichaTecnica()
{
    return TableDef("Ficha_Tecnica").key("N_Ficha");
}

} // namespace

std::vector<TableDef> productionTables()
{
    return {
        operacoes(),
        motivoRefugo(),
        pcp(),
        ordemProducao(),
        ordemProducaoLancamento(),
        maquinasEquipamentos(),
        maquinasEquipamentosManutencao(),
        maquinasEquipamentosImagens(),
        maquinasEquipamentosManutencaoItens(),
        fichaTecnica(),
    };
}

void addPlanningLineIndex(platform::SchemaWriter& writer)
{
    writer.database().execute(QStringLiteral(
        "UPDATE PCP SET EXCLUIDO = TRUE WHERE EXCLUIDO = FALSE AND OP_Gerada = FALSE AND EXISTS ("
        "SELECT 1 FROM PCP D WHERE D.ID_PEDIDO_VENDA_ITEM = PCP.ID_PEDIDO_VENDA_ITEM AND D.EXCLUIDO = FALSE "
        "AND D.ID_PCP <> PCP.ID_PCP AND (D.OP_Gerada = TRUE OR D.ID_PCP < PCP.ID_PCP))"));
    writer.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_PCP_ID_PEDIDO_VENDA_ITEM "
                                  "ON PCP (ID_PEDIDO_VENDA_ITEM) WHERE EXCLUIDO = FALSE"));
}

void addPostingMovementsTie(platform::SchemaWriter& writer)
{
    if (!writer.database().columnExists(QStringLiteral("ORDEM_PRODUCAO_LANCAMENTO"), QStringLiteral("MovementsTied")))
        writer.addColumns(ordemProducaoLancamento(), { QStringLiteral("MovementsTied") });
}

std::vector<ViewDef> productionViews()
{
    // Every planning line with its product's commercial description; the left join keeps a
    // line whose item is missing.
    return {
        { "CON_PCP",
            "SELECT P.ID_PCP, P.ID_PEDIDO_VENDA_ITEM, P.ID_PEDIDO_VENDA, P.NUM_ITEM, P.ID_ITEM, P.Quantidade,\n"
            "       P.Prazo_Entrega, P.OP_Gerada, P.EXCLUIDO, I.DESCRI_EXT_ITEM\n"
            "FROM PCP P\n"
            "LEFT JOIN ITEM I ON I.ID_ITEM = P.ID_ITEM" },
    };
}

} // namespace production
