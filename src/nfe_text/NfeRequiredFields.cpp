#include "nfe_text/NfeRequiredFields.h"

#include "nfe_text/NfeFieldFormat.h"
#include "platform/text/RequiredFields.h"

using namespace Qt::StringLiterals;

namespace nfe_text {

namespace {

enum Owner { Emitter, EmitterAddress, Customer, CustomerAddress, Item };

// Waived on a model 65 invoice, whose customer may go unnamed.
constexpr unsigned kConsumerInvoice = 1;

// The text fields the NF-e 4.00 layout requires, by record and place in the line. Every line
// passes NfeRun::write, so no record group has to remember them.
constexpr platform::RequiredField kRequiredFields[] = {
    {u"C", 0, Emitter, u"Razão Social"},
    {u"C05", 0, EmitterAddress, u"Logradouro"},
    {u"C05", 1, EmitterAddress, u"Número"},
    {u"C05", 3, EmitterAddress, u"Bairro"},
    {u"C05", 5, EmitterAddress, u"Município"},
    {u"C05", 6, EmitterAddress, u"UF"},
    {u"E", 0, Customer, u"Razão Social", kConsumerInvoice},
    {u"E05", 0, CustomerAddress, u"Logradouro"},
    {u"E05", 1, CustomerAddress, u"Número"},
    {u"E05", 3, CustomerAddress, u"Bairro"},
    {u"E05", 5, CustomerAddress, u"Município"},
    {u"E05", 6, CustomerAddress, u"UF"},
    {u"I", 2, Item, u"Descrição do produto"},
};

QString ownerText(int owner, const NfeItemInView& item)
{
    switch (owner) {
    case Emitter: return u"Emitente"_s;
    case EmitterAddress: return u"Endereço do Emitente"_s;
    case Customer: return u"Cliente"_s;
    case CustomerAddress: return u"Endereço do Cliente"_s;
    case Item:
        return item.code.isEmpty() ? u"Item %1"_s.arg(item.number) : u"Item %1 (código %2)"_s.arg(item.number, item.code);
    }
    return {};
}

} // namespace

QString missingRequiredField(const QString& identifier, const QStringList& fields, const NfeItemInView& item,
    bool consumerInvoice)
{
    const auto written = [&fields](int position) { return fieldText(fields.value(position)); };
    const platform::RequiredField* missing
        = platform::firstMissingField(kRequiredFields, identifier, written, consumerInvoice ? kConsumerInvoice : 0);
    return missing ? platform::missingFieldMessage(ownerText(missing->owner, item), missing->caption) : QString();
}

} // namespace nfe_text
