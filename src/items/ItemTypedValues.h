#pragma once

#include "platform/data/Database.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace items {

// The item window's typed boxes, by caption.
struct ItemTexts {
    QString descricaoInterna;   // "Descrição Interna"
    QString desenhoInterno;     // "Desenho / Código Interno"
    QString revisao;            // "Rev."
    QString descricaoComercial; // "Descrição Comercial"
    QString desenhoComercial;   // "Desenho / Código Comercial"
    QString altura;             // "Alt.mm"
    QString largura;            // "Larg.mm"
    QString profundidade;       // "Prof.mm"
    QString diamInterno;        // "Ø Int."
    QString diamExterno;        // "Ø Ext."
    QString icms;               // "% ICMS"
    QString ipi;                // "% IPI"
    QString qtEmbalagem;        // "Qtde.Embalagem"
    QString vidaUtil;           // "Vida Útil Meses"
    QString rua;                // "RUA"
    QString estoqueMinimo;      // "Estoque Mín."
    QString estoqueMaximo;      // "Estoque Max"
    QString estoqueAtual;       // "Estoque Atual"
    QString pesoAcabado;        // "Peso Acabado (KG)"
    QString nivel;              // "NÍVEL"
    QString coluna;             // "COLUNA"
    QString marcaFabricante;    // "Marca/Fabricante"
    QString obs;                // the "Observações" page
    QString eanGtin;            // "EAN  (GTIN)"
    QString eanTribGtin;        // "EAN Trib. (GTIN)"
    QString precoEstrutura;     // "Preço da Estrutura"
    QString markup;             // "MarkUp"
    QString valorVenda;         // "Valor de Venda"
    QString moeda;              // "Moeda Estrut."
    QString vst;                // "Valor de Serviço de Terceiros"
};

// What the item window holds besides its typed boxes: the rows picked in its lookups (0 for
// none) and its check boxes.
struct ItemChoices {
    qint64 idUnidade = 0;
    qint64 idNcm = 0;
    qint64 idAplicacao = 0;
    qint64 idFinalidade = 0;
    qint64 idGrupoCompras = 0;
    qint64 idOrigem = 0;
    bool inativo = false;
    bool controlarEstoque = false;
    bool calcularMrp = false;
    bool necessidadeConstante = false;
    bool congelarPreco = false;
    bool enviarCodInterno = false;
};

// The save's first checks, as the message the window shows (title "ERRO"): the four
// descriptions and codes are filled, and a purpose is chosen; empty when they pass.
[[nodiscard]] QString itemSaveProblem(const ItemTexts& texts, const QString& finalidade);

// The columns the item's save writes (without the audit columns), every box checked against
// its ITEM column first; nothing, with the refusal naming the first box that does not fit.
// Sizes, stocks and prices whose box is empty are 0, the other numbers null; an empty barcode
// is "SEM GTIN", as the NF-e layout asks.
[[nodiscard]] std::optional<platform::ColumnValues> itemColumnValues(
    platform::Database& db, const ItemTexts& texts, const ItemChoices& choices, QString& refusal);

} // namespace items
