#pragma once

#include "invoicing/InvoiceItemRecord.h"
#include "invoicing/InvoiceItemStLookups.h"
#include "invoicing/InvoiceItemTaxBoxes.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace invoicing::test {

using Box = QString InvoiceItemTaxBoxes::*;
using BoxText = std::pair<Box, QString>;

// A box and the text it should hold, named for the failure message.
struct ExpectedBox {
    const char* name;
    Box box;
    QString text;
};
#define BOX(field, text)                                                                                                                   \
    invoicing::test::BoxText                                                                                                               \
    {                                                                                                                                      \
        &invoicing::InvoiceItemTaxBoxes::field, QStringLiteral(text)                                                                       \
    }
#define SHOWS(field, text)                                                                                                                 \
    invoicing::test::ExpectedBox                                                                                                           \
    {                                                                                                                                      \
#field, &invoicing::InvoiceItemTaxBoxes::field, QStringLiteral(text)                                                               \
    }

// Checks every expected box, naming the ones that differ.
void expectBoxes(const InvoiceItemTaxBoxes& b, const std::vector<ExpectedBox>& expected);

// Answers ICMS-ST's questions as a customer in RJ whose NCM "84714900" is subject to ICMS-ST
// there, computed "Convencional"; every answer can be changed.
struct FakeStLookups : InvoiceItemStLookups {
    std::optional<QString> uf = QStringLiteral("RJ");
    QString knownNcm = QStringLiteral("84714900");
    bool stException = true;
    QString method = QStringLiteral("Convencional");
    int ufQuestions = 0;

    std::optional<QString> RETORNA_UF_ENDERECO_PRINCIPAL() override
    {
        ++ufQuestions;
        return uf;
    }
    qint64 RETORNA_ID_NCM(const QString& ncm) override { return ncm == knownNcm ? 7 : 0; }
    bool RETORNA_ST_EXCECAO_NCM_ESTADO(qint64 idNcm, const QString& state) override { return idNcm == 7 && state == uf && stException; }
    QString RETORNA_TIPO_CALC_ST_ESTADO(const QString&) override { return method; }
};

// An item of the company in SP: quantity 10 at 12,50, discount 5,00, other expenses 2,00,
// freight 3,00, insurance 0,00, ICMS 18, a normal invoice to a "0 - Normal" consumer, with
// the given boxes changed.
InvoiceItemTaxBoxes item(const std::vector<BoxText>& changes = {});

// The same boxes with nothing filled but the header combos, the state and the NCM.
InvoiceItemTaxBoxes emptyItem(const std::vector<BoxText>& changes = {});

// A box the rules write or read and the item row's field that stores it.
struct StoredBox {
    const char* name;
    Box box;
    QString InvoiceItemRecord::*column;
};
// Every such box.
[[nodiscard]] const std::vector<StoredBox>& storedBoxes();

} // namespace invoicing::test
