/*
 * Writes the NF-e records that come ahead of the items, reading the invoice, emitter and address
 * rows held by the run and sending each record out through run.write. The functions also pass
 * values on through the run: the emitter and recipient writers leave street, number, name and
 * address key there, and writePlaceRecords compares the pick-up and delivery places with them. It
 * therefore has to come after both. Fields are positional, so an unused one is still written as an
 * empty text.
 */
#include "nfe_text/NfeHeaderRecords.h"

#include "common/FiscalTextRoutines.h"
#include "nfe_text/NfeColumns.h"
#include "nfe_text/NfeFieldFormat.h"
#include "nfe_text/NfeRun.h"
#include "platform/data/Database.h"

using namespace Qt::StringLiterals;
using common::RETIRA_ACENTOS;

namespace nfe_text {

namespace {

// The code of a list text stored as "<code> - <description>".
QString firstChar(const platform::RowReader& row, const QString& column)
{
    // Just one character is kept, so this suits single-character codes: "2 - x" gives "2", but "10
    // - x" would give "1".
    return firstOf(row, column, 1);
}

// A Null date gives an empty field whatever the time column holds. A Null time is passed on as an
// invalid QTime, which formatTimestamp writes as midnight.
QString timestampOf(NfeRun& run, const QString& dateColumn, const QString& timeColumn)
{
    const platform::Row& invoice = run.invoice();
    if (invoice.isNull(dateColumn))
        return {};
    return formatTimestamp(invoice.date(dateColumn), invoice.isNull(timeColumn) ? QTime() : invoice.time(timeColumn),
        run.zone());
}

// idOf gives 0 for a Null key, so 0 means no address was chosen and no query is run. A row marked
// EXCLUIDO counts as absent too.
std::optional<platform::Row> liveAddress(NfeRun& run, qint64 id)
{
    if (id == 0)
        return std::nullopt;
    return run.db().selectOne(u"SELECT * FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE_END = ? AND EXCLUIDO = ?"_s, {id, false});
}

} // namespace

std::optional<platform::Row> readMainAddress(platform::Database& db, qint64 idEntidade)
{
    // The column is upper-cased to match the upper-case parameter, and the ordering makes the
    // choice the same on each run when several rows match.
    return db.selectOne(u"SELECT * FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE = ? AND UPPER(TIPO_END) = ? "
                              u"AND EXCLUIDO = ? ORDER BY ID_ENTIDADE_END"_s,
        {idEntidade, u"PRINCIPAL"_s, false});
}

namespace {

// Street and number compared after the same cleaning and trim on both sides, so that a place
// equal to the party's own address is never written as a separate place.
bool samePlace(const QString& street, const QString& number, const QString& otherStreet, const QString& otherNumber)
{
    // District, city and complement take no part in the comparison.
    return RETIRA_ACENTOS(street).trimmed() == RETIRA_ACENTOS(otherStreet).trimmed()
        && rightTrimmed(number).trimmed() == rightTrimmed(otherNumber).trimmed();
}

// The address fields 1 to 7 and 9 to 11 of F and G, as both write them.
struct PlaceFields {
    QString street, number, complement, district, cityCode, city, uf, postcode, countryCode, country;
};

// City, state and country names come from lookups by key, with 0 passed for a Null key. The
// postcode keeps just its digits and is not padded, unlike the one in E05.
PlaceFields placeFields(NfeRun& run, const platform::Row& address)
{
    PlaceFields p;
    p.street = RETIRA_ACENTOS(firstOf(address, u"Rua"_s, 60));
    p.number = firstOf(address, u"Numero"_s, 60);
    p.complement = firstOf(address, u"Complemento"_s, 60);
    p.district = RETIRA_ACENTOS(firstOf(address, u"Bairro"_s, 60));
    p.cityCode = RETIRA_ACENTOS(textOf(address, u"Cod_Cidade"_s));
    p.city = RETIRA_ACENTOS(firstChars(run.lookup(NfeLookup::CityName, idOf(address, u"ID_CIDADE"_s)), 60));
    p.uf = run.lookup(NfeLookup::StateUf, idOf(address, u"ID_ESTADO"_s));
    p.postcode = digitsOf(textOf(address, u"CEP"_s));
    p.countryCode = textOf(address, u"Cod_Pais"_s);
    p.country = run.lookup(NfeLookup::CountryName, idOf(address, u"ID_PAIS"_s));
    return p;
}

// The name goes in as field 8, between the state and the postcode; phone, e-mail and IE close the
// record as fields 12 to 14.
void writePlace(NfeRun& run, const QString& record, const PlaceFields& p, const QString& name, const QString& phone,
    const QString& email, const QString& ie)
{
    run.write(record, {p.street, p.number, p.complement, p.district, p.cityCode, p.city, p.uf, name, p.postcode,
                          p.countryCode, p.country, phone, email, ie});
}

} // namespace

void writeIdentificationRecords(NfeRun& run)
{
    const platform::Row& invoice = run.invoice();
    run.write(u"NOTA FISCAL"_s, {u"1"_s});
    run.write(u"A"_s, {u"4.00"_s, u"NFe"_s, QString()});

    // B takes this key padded to eight digits: 1234 gives "00001234". A key of nine digits or more
    // leaves the field empty.
    const QString id = QString::number(run.invoiceId());
    // These three values stay in the run as well as going into B; writeClosingRecords later tests
    // indIntermed to decide whether YB is written.
    run.idDest = firstChar(invoice, u"DESTINO_OPERACAO"_s);
    run.finNFe = firstChar(invoice, u"FINALIDADE_EMISSAO"_s);
    run.indIntermed = idOf(invoice, u"ID_ENTIDADE_MARKETPLACE"_s) > 0 ? u"1"_s : u"0"_s;
    // The contingency date alone decides both closing fields: without it, a stored time or
    // justification is not written.
    const bool contingency = !invoice.isNull(u"DATA_CONTINGENCIA"_s);
    QStringList b {
        run.lookup(NfeLookup::StateCode, idOf(run.emitterAddress(), u"ID_ESTADO"_s)),
        id.size() <= 8 ? id.rightJustified(8, u'0') : QString(),
        firstChars(RETIRA_ACENTOS(textOf(invoice, u"NATUREZA_OPERACAO"_s)), 60),
        textOf(invoice, u"MODELO"_s),
        textOf(invoice, u"SERIE"_s),
        textOf(invoice, u"NUMERO_NFe"_s),
        timestampOf(run, u"DATA_EMISSAO"_s, u"HORA_EMISSAO"_s),
        timestampOf(run, u"DATA_SAIDA"_s, u"HORA_SAIDA"_s),
        firstChar(invoice, u"TIPO_OPERACAO"_s),
        run.idDest,
        textOf(run.emitterAddress(), u"Cod_Cidade"_s),
        firstChar(invoice, u"FORMATO_IMPRESSAO"_s),
        firstChar(invoice, u"TIPO_EMISSAO"_s),
        QString(),
        u"1"_s,
        run.finNFe,
        firstChar(invoice, u"CONSUMIDOR_FINAL"_s),
        firstChar(invoice, u"COMPRADOR_PRESENTE"_s),
        firstChar(invoice, u"PROCESSO_EMISSAO"_s),
        u"4.00"_s,
        contingency ? timestampOf(run, u"DATA_CONTINGENCIA"_s, u"HORA_CONTINGENCIA"_s) : QString(),
        contingency ? textOf(invoice, u"JUST_CONTINGENCIA"_s) : QString(),
    };
    // This field exists in the current layout only and has to be the last one, so it is appended
    // after the shared list.
    if (run.isCurrent())
        b.append(run.indIntermed);
    run.write(u"B"_s, b);

    // BA has no fields of its own and opens the group for the key in BA02, so both are written or
    // neither.
    if (!run.referenceKey.isEmpty()) {
        run.write(u"BA"_s, {});
        run.write(u"BA02"_s, {run.referenceKey});
    }
}

void writeEmitterRecords(NfeRun& run)
{
    const platform::Row& emitter = run.emitter();
    const platform::Row& address = run.emitterAddress();
    // The lookup gives the description text, and its first character is what C takes as the code.
    const QString crt = run.lookup(NfeLookup::CrtDescription, idOf(emitter, u"ID_CRT"_s));
    run.write(u"C"_s, {firstOf(emitter, u"RazaoSocial"_s, 60), firstOf(emitter, u"Fantasia"_s, 60),
                          textOf(emitter, u"IE"_s), textOf(emitter, u"IE_SUBS"_s), textOf(emitter, u"Inscr_Municipal"_s),
                          textOf(emitter, u"CNAE"_s), firstChars(crt, 1)});

    const QString document = common::normaliseTaxId(textOf(emitter, u"CNPJ"_s));
    // A document of neither kind gets no record here, whereas the recipient's falls back to E03a.
    switch (common::taxIdKind(document)) {
    case common::TaxIdKind::Cnpj: run.write(u"C02"_s, {document}); break;
    case common::TaxIdKind::Cpf: run.write(u"C02a"_s, {document}); break;
    case common::TaxIdKind::Other: break;
    }

    // Kept in the run because writePlaceRecords compares the pick-up place with this street and
    // number.
    run.emitterStreet = firstOf(address, u"Rua"_s, 60);
    run.emitterNumber = firstOf(address, u"Numero"_s, 60);
    run.write(u"C05"_s, {run.emitterStreet, run.emitterNumber, textOf(address, u"Complemento"_s),
                            firstOf(address, u"Bairro"_s, 60), textOf(address, u"Cod_Cidade"_s),
                            firstChars(run.lookup(NfeLookup::CityName, idOf(address, u"ID_CIDADE"_s)), 60),
                            run.lookup(NfeLookup::StateUf, idOf(address, u"ID_ESTADO"_s)),
                            digitsOf(textOf(address, u"CEP"_s)), textOf(address, u"Cod_Pais"_s),
                            run.lookup(NfeLookup::CountryName, idOf(address, u"ID_PAIS"_s)),
                            phoneOf(textOf(emitter, u"Telefone"_s))});
}

void writeRecipientRecords(NfeRun& run)
{
    // A Null customer becomes key 0, and a query that finds no row ends the run. Both stops come
    // before E is written.
    const qint64 idCliente = idOf(run.invoice(), u"ID_ENTIDADE_CLIENTE"_s);
    run.recipient = run.db().selectOne(u"SELECT * FROM ENTIDADE WHERE ID_ENTIDADE = ? AND EXCLUIDO = ?"_s, {idCliente, false});
    if (!run.recipient)
        throw NfeStop(u"Cliente não encontrado."_s);
    const std::optional<platform::Row> address = readMainAddress(run.db(), idCliente);
    if (!address)
        throw NfeStop(u"Endereço do Cliente não encontrado."_s);
    const platform::Row& recipient = *run.recipient;
    // Lets writePlaceRecords recognise a delivery address that is simply this one.
    run.recipientMainAddressId = address->int64(u"ID_ENTIDADE_END"_s);

    run.recipientName = RETIRA_ACENTOS(firstOf(recipient, u"RazaoSocial"_s, 60));
    const QString ie = textOf(recipient, u"IE"_s);
    // A contributor with an IE gives "1" and one without gives "2". A flag that is false or Null
    // gives "9" even when an IE is stored, and that IE is still written in E.
    if (!recipient.isNull(u"Contribuinte_ICMS"_s) && recipient.flag(u"Contribuinte_ICMS"_s))
        run.indIEDest = ie.isEmpty() ? u"2"_s : u"1"_s;
    else
        run.indIEDest = u"9"_s;
    run.recipientEmail = textOf(recipient, u"Email_NFe"_s);
    run.write(u"E"_s, {run.recipientName, run.indIEDest, ie, textOf(recipient, u"Inscr_Suframa"_s),
                          textOf(recipient, u"Inscr_Municipal"_s), run.recipientEmail});

    // The text as stored is kept beside the normalised one because E03a writes it unnormalised.
    const QString stored = textOf(recipient, u"CNPJ"_s);
    const QString document = common::normaliseTaxId(stored);
    const common::TaxIdKind kind = common::taxIdKind(document);
    // A CNPJ equal to the constant tested here is kept out of E02 and ends in E03a, like a text
    // that is neither CNPJ nor CPF.
    if (kind == common::TaxIdKind::Cnpj && document != u"00000000000000"_s)
        run.write(u"E02"_s, {document});
    else if (kind == common::TaxIdKind::Cpf)
        run.write(u"E03"_s, {document});
    else
        run.write(u"E03a"_s, {stored});

    run.recipientStreet = RETIRA_ACENTOS(firstOf(*address, u"Rua"_s, 60));
    run.recipientNumber = rightTrimmed(firstOf(*address, u"Numero"_s, 60));
    // E05 pads this to eight digits: "1310-100" gives "01310100". No digits at all give eight
    // zeros, and more than eight give an empty field.
    const QString postcode = digitsOf(textOf(*address, u"CEP"_s));
    run.write(u"E05"_s, {run.recipientStreet, run.recipientNumber, rightTrimmed(firstOf(*address, u"Complemento"_s, 60)),
                            rightTrimmed(RETIRA_ACENTOS(firstOf(*address, u"Bairro"_s, 60))),
                            RETIRA_ACENTOS(textOf(*address, u"Cod_Cidade"_s)),
                            RETIRA_ACENTOS(firstChars(run.lookup(NfeLookup::CityName, idOf(*address, u"ID_CIDADE"_s)), 60)),
                            run.lookup(NfeLookup::StateUf, idOf(*address, u"ID_ESTADO"_s)),
                            postcode.size() <= 8 ? postcode.rightJustified(8, u'0') : QString(),
                            textOf(*address, u"Cod_Pais"_s),
                            run.lookup(NfeLookup::CountryName, idOf(*address, u"ID_PAIS"_s)),
                            phoneOf(textOf(recipient, u"Telefone"_s))});
}

// Needs the emitter and recipient writers to have run: it reads the street, number and address key
// they left, and dereferences run.recipient without a test when there is a delivery place.
void writePlaceRecords(NfeRun& run)
{
    const platform::Row& invoice = run.invoice();
    if (run.isCurrent()) {
        const qint64 pickUpId = idOf(invoice, u"ID_ENTIDADE_END_RETIRADA"_s);
        const auto pickUp = liveAddress(run, pickUpId);
        const qint64 emitterAddressId = run.emitterAddress().int64(u"ID_ENTIDADE_END"_s);
        // F is written only for a live address with its own key, a street that is not blank, and a
        // street or number differing from the emitter's.
        if (pickUp && pickUpId != emitterAddressId && !textOf(*pickUp, u"Rua"_s).trimmed().isEmpty()
            && !samePlace(textOf(*pickUp, u"Rua"_s), textOf(*pickUp, u"Numero"_s), run.emitterStreet, run.emitterNumber)) {
            const platform::Row& emitter = run.emitter();
            writePlace(run, u"F"_s, placeFields(run, *pickUp), firstOf(emitter, u"RazaoSocial"_s, 60),
                phoneOf(textOf(emitter, u"Telefone"_s)), QString(), textOf(*pickUp, u"IE"_s));
            const QString document = common::normaliseTaxId(textOf(emitter, u"CNPJ"_s));
            // An emitter identified by a CPF gets F without a document record after it.
            if (common::taxIdKind(document) == common::TaxIdKind::Cnpj)
                run.write(u"F02"_s, {document});
        }
    }

    const qint64 deliveryId = idOf(invoice, u"ID_ENTIDADE_END"_s);
    const auto delivery = liveAddress(run, deliveryId);
    // The same tests as for the pick-up, now against the recipient's main address, and in both
    // layouts.
    if (delivery && deliveryId != run.recipientMainAddressId && !textOf(*delivery, u"Rua"_s).trimmed().isEmpty()
        && !samePlace(textOf(*delivery, u"Rua"_s), textOf(*delivery, u"Numero"_s), run.recipientStreet,
            run.recipientNumber)) {
        // Built once because G and the run's delivery place both take their values from it.
        const PlaceFields place = placeFields(run, *delivery);
        writePlace(run, u"G"_s, place, run.recipientName, phoneOf(textOf(*run.recipient, u"Telefone"_s)),
            run.recipientEmail, textOf(*delivery, u"IE"_s));
        const QString document = common::normaliseTaxId(textOf(*run.recipient, u"CNPJ"_s));
        if (common::taxIdKind(document) == common::TaxIdKind::Cnpj)
            run.write(u"G02"_s, {document});
        // Set only when G was written; writeClosingRecords adds the delivery text to the note in Z
        // when it finds this.
        run.delivery = NfeRun::Place {place.street, place.number, place.complement, place.city, place.uf};
    }

    // GA has no fields and opens the group, so an empty setting leaves out both records.
    if (!run.settings().accessCnpj.isEmpty()) {
        run.write(u"GA"_s, {});
        run.write(u"GA02"_s, {common::normaliseTaxId(run.settings().accessCnpj)});
    }
}

} // namespace nfe_text
