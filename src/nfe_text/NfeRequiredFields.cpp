#include "nfe_text/NfeRequiredFields.h"

#include "nfe_text/NfeFieldFormat.h"

using namespace Qt::StringLiterals;

namespace nfe_text {

namespace {

enum class Owner { Emitter, EmitterAddress, Customer, CustomerAddress, Item };

// The text fields the NF-e 4.00 layout requires, by record and place in the line. Every line
// passes NfeRun::write, so no record group has to remember them.
struct RequiredField {
    const char16_t* identifier;
    int position;
    Owner owner;
    const char16_t* caption;
    bool optionalOnConsumerInvoice = false;
};

constexpr RequiredField kRequiredFields[] = {
    {u"C", 0, Owner::Emitter, u"Razão Social"},
    {u"C05", 0, Owner::EmitterAddress, u"Logradouro"},
    {u"C05", 1, Owner::EmitterAddress, u"Número"},
    {u"C05", 3, Owner::EmitterAddress, u"Bairro"},
    {u"C05", 5, Owner::EmitterAddress, u"Município"},
    {u"C05", 6, Owner::EmitterAddress, u"UF"},
    {u"E", 0, Owner::Customer, u"Razão Social", true},
    {u"E05", 0, Owner::CustomerAddress, u"Logradouro"},
    {u"E05", 1, Owner::CustomerAddress, u"Número"},
    {u"E05", 3, Owner::CustomerAddress, u"Bairro"},
    {u"E05", 5, Owner::CustomerAddress, u"Município"},
    {u"E05", 6, Owner::CustomerAddress, u"UF"},
    {u"I", 2, Owner::Item, u"Descrição do produto"},
};

QString ownerText(Owner owner, const NfeItemInView& item)
{
    switch (owner) {
    case Owner::Emitter: return u"Emitente"_s;
    case Owner::EmitterAddress: return u"Endereço do Emitente"_s;
    case Owner::Customer: return u"Cliente"_s;
    case Owner::CustomerAddress: return u"Endereço do Cliente"_s;
    case Owner::Item:
        return item.code.isEmpty() ? u"Item %1"_s.arg(item.number) : u"Item %1 (código %2)"_s.arg(item.number, item.code);
    }
    return {};
}

} // namespace

QString missingRequiredField(const QString& identifier, const QStringList& fields, const NfeItemInView& item,
    bool consumerInvoice)
{
    for (const RequiredField& required : kRequiredFields) {
        if (identifier != QStringView(required.identifier) || (consumerInvoice && required.optionalOnConsumerInvoice))
            continue;
        if (fieldText(fields.value(required.position)).isEmpty())
            return u"%1 sem %2."_s.arg(ownerText(required.owner, item), QString::fromUtf16(required.caption));
    }
    return {};
}

} // namespace nfe_text
