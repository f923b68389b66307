#include "bookkeeping/EfdRequiredFields.h"

#include "platform/text/RequiredFields.h"

using namespace Qt::StringLiterals;

namespace bookkeeping {

namespace {

enum Owner { Company, CompanyAddress, Participant, Item, Document, DocumentLine };

// A field one direction's window names by another caption is waived in the other.
enum Waiver : unsigned { InExits = 1, InEntries = 2 };

// The texts a clerk types or picks that the EFD ICMS/IPI layout requires, by record and place
// among its fields (after the identifier).
constexpr platform::RequiredField kRequiredFields[] = {
    {u"0000", 4, Company, u"Razão Social"},
    {u"0005", 0, Company, u"Nome Fantasia"},
    {u"0005", 2, CompanyAddress, u"Logradouro"},
    {u"0005", 5, CompanyAddress, u"Bairro"},
    {u"0150", 1, Participant, u"Razão Social"},
    {u"0200", 1, Item, u"Descrição do produto"},
    {u"C100", 15, Document, u"Frete por Conta", InEntries}, // IND_FRT, the invoice's box
    {u"C100", 15, Document, u"Frete", InExits},             // the goods-in's box
    {u"C170", 2, DocumentLine, u"Descrição do produto"},
};

constexpr QChar kSeparator = u'|';

// A field of an EFD line as written: "|", the identifier, "|", then the fields.
QStringView fieldOf(QStringView line, int position)
{
    return platform::writtenField(line, position + 2, kSeparator);
}

} // namespace

void EfdRequiredFields::check(QStringView line)
{
    const QStringView identifier = platform::writtenField(line, 1, kSeparator);
    if (identifier == QStringView(u"C100"))
        m_document = fieldOf(line, 6).toString(); // NUM_DOC
    const auto written = [line](int position) { return fieldOf(line, position); };
    const unsigned waivers = m_direction == EfdDirection::Exits ? InExits : InEntries;
    if (const platform::RequiredField* missing = platform::firstMissingField(kRequiredFields, identifier, written, waivers))
        throw EfdStop(platform::missingFieldMessage(ownerText(missing->owner, line), missing->caption));
}

void EfdRequiredFields::stopAtDocumentLine(QStringView line, QStringView caption) const
{
    throw EfdStop(platform::missingFieldMessage(ownerText(DocumentLine, line), caption));
}

void EfdRequiredFields::stopAtDocument(QStringView number, QStringView caption) const
{
    throw EfdStop(platform::missingFieldMessage(u"Nota %1"_s.arg(number), caption));
}

QString EfdRequiredFields::ownerText(int owner, QStringView line) const
{
    switch (owner) {
    case Company: return u"Empresa"_s;
    case CompanyAddress: return u"Endereço da Empresa"_s;
    case Participant:
        return (m_direction == EfdDirection::Exits ? u"Cliente %1"_s : u"Fornecedor %1"_s).arg(fieldOf(line, 0));
    case Item: return u"Item %1"_s.arg(fieldOf(line, 0));
    case Document: return u"Nota %1"_s.arg(m_document);
    case DocumentLine:
        return u"Nota %1, item %2 (%3)"_s.arg(m_document, fieldOf(line, 0), fieldOf(line, 1));
    }
    return {};
}

} // namespace bookkeeping
