/*
 * Makes up partners and items from short word lists and one seeded random generator, and writes
 * them in batches within a single transaction. Each row mixes drawn values, which repeat as words
 * do in a register, with values made from its number i, which keep codes, trade names and e-mails
 * distinct. One generator serves both tables in turn, so adding, removing or moving a draw changes
 * the values drawn after it.
 */
#include "BenchRows.h"

#include "platform/data/Database.h"
#include "platform/data/Transaction.h"

#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

namespace bench {

namespace {

using namespace Qt::StringLiterals;

const QStringList firstNames = {u"José"_s, u"Maria"_s, u"Antônio"_s, u"Francisco"_s, u"Ana"_s, u"Carlos"_s,
    u"Paulo"_s, u"Pedro"_s, u"Lucas"_s, u"Luiz"_s, u"Marcos"_s, u"Luís"_s, u"Gabriel"_s, u"Rafael"_s, u"Daniel"_s,
    u"Marcelo"_s, u"Bruno"_s, u"Eduardo"_s, u"Felipe"_s, u"Raimundo"_s, u"Rodrigo"_s, u"Adriana"_s, u"Juliana"_s};
const QStringList surnames = {u"Silva"_s, u"Santos"_s, u"Oliveira"_s, u"Souza"_s, u"Rodrigues"_s, u"Ferreira"_s,
    u"Alves"_s, u"Pereira"_s, u"Lima"_s, u"Gomes"_s, u"Costa"_s, u"Ribeiro"_s, u"Martins"_s, u"Carvalho"_s,
    u"Almeida"_s, u"Lopes"_s, u"Soares"_s, u"Fernandes"_s, u"Vieira"_s, u"Barbosa"_s, u"Rocha"_s, u"Dias"_s,
    u"Nascimento"_s, u"Andrade"_s, u"Moreira"_s, u"Nunes"_s, u"Marques"_s, u"Machado"_s, u"Mendes"_s, u"Freitas"_s};
const QStringList trades = {u"Comércio de Peças Industriais"_s, u"Usinagem e Ferramentaria"_s,
    u"Distribuidora de Aços Especiais"_s, u"Indústria Metalúrgica"_s, u"Transportes e Logística"_s,
    u"Manutenção Industrial"_s, u"Componentes Hidráulicos"_s, u"Materiais Elétricos"_s, u"Plásticos Técnicos"_s,
    u"Fundição e Forjaria"_s, u"Automação e Controle"_s, u"Embalagens Industriais"_s};
const QStringList suffixes = {u"Ltda"_s, u"Ltda - ME"_s, u"EIRELI"_s, u"S/A"_s, u"Ltda - EPP"_s};
const QStringList streets = {u"Rua"_s, u"Avenida"_s, u"Rodovia"_s, u"Travessa"_s, u"Alameda"_s};
const QStringList parts = {u"Parafuso sextavado"_s, u"Porca autotravante"_s, u"Arruela lisa"_s,
    u"Eixo retificado"_s, u"Bucha de bronze"_s, u"Rolamento rígido de esferas"_s, u"Chapa de aço carbono"_s,
    u"Tubo de aço inox"_s, u"Flange soldável"_s, u"Engrenagem cilíndrica"_s, u"Mola de compressão"_s,
    u"Anel de vedação"_s, u"Pino elástico"_s, u"Mancal bipartido"_s, u"Polia em V"_s, u"Correia sincronizadora"_s};
const QStringList materials = {u"aço SAE 1045"_s, u"aço inox AISI 304"_s, u"latão"_s, u"alumínio 6061"_s,
    u"bronze TM-23"_s, u"nylon 6.6"_s, u"ferro fundido cinzento"_s, u"aço SAE 4140 temperado"_s};
const QStringList finishes = {u"zincado branco"_s, u"oxidado preto"_s, u"natural"_s, u"fosfatizado"_s,
    u"cromado duro"_s, u"pintado eletrostático"_s};
const QStringList makers = {u"Ciser"_s, u"SKF"_s, u"Gerdau"_s, u"Usiminas"_s, u"Tramontina"_s, u"Schaeffler"_s,
    u"Belgo"_s, u"Metalac"_s};

// Takes the remainder of a raw draw, so the list must not be empty. The C++ standard fixes the
// generator's sequence but not what its distributions make of it, so a
// std::uniform_int_distribution could pick differently under another library. Lengthening a list
// changes the picks made from it.
template <typename Random> const QString& pickFrom(const QStringList& list, Random& random)
{
    return list[static_cast<qsizetype>(random() % static_cast<unsigned>(list.size()))];
}

// Built as text with one draw for each digit, so leading zeros stay: eight digits may come out as
// 00417295.
QString digits(std::mt19937& random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + static_cast<char16_t>(random() % 10));
    return text;
}

// CNPJs as registers hold them: most partners are the head office ("0001") of a root of their
// own; every fourth is a branch of one of 40 groups, whose roots have hundreds of branches.
QString cnpj(std::mt19937& random, int i)
{
    QString root;
    QString branch = u"0001"_s;
    if (i % 4 == 0) {
        // The remainder by 40 picks the group: i = 4 and i = 164 both give group 1, with root
        // 10000000 + 2147483 = 12147483. The last group, 39, gives 93751837, so these roots have
        // eight digits throughout.
        root = QString::number(10000000 + (i / 4) % 40 * 2147483 % 90000000);
        // A group comes round every 160 rows and its branch number goes up by one each time: 0001
        // for i = 4, 0002 for i = 164. Padding doesn't cut a longer number, so four digits hold up
        // to i = 1,599,839.
        branch = QString::number(i / 160 + 1).rightJustified(4, u'0');
    } else {
        root = digits(random, 8);
    }
    // The last two digits are drawn, not worked out from the first twelve, so they don't serve to
    // test a check of CNPJ digits.
    return root + branch + digits(random, 2);
}

} // namespace

// Numbers the rows from 1. A count of zero or less skips the loop and commits nothing new.
void addRealisticPartnersAndItems(platform::Database& db, int count)
{
    std::mt19937 random(20240229);
    // Made and written in small batches: a million rows of this width held at once would
    // take gigabytes. Small statements too: SQLite looks up each bound value's slot by a
    // linear search.
    constexpr int perCall = 40;
    std::vector<QVariantList> partners;
    std::vector<QVariantList> items;
    // clear() keeps this room, so the vectors don't grow again from one batch to the next.
    partners.reserve(perCall);
    items.reserve(perCall);
    platform::Transaction transaction(db);
    // A count of 100 gives batches starting at 1, 41 and 81, the last one cut to 20 rows by
    // std::min.
    for (int first = 1; first <= count; first += perCall) {
        partners.clear();
        items.clear();
        for (int i = first; i <= std::min(count, first + perCall - 1); ++i) {
            const QString person = pickFrom(firstNames, random) + u' ' + pickFrom(surnames, random) + u' '
                + pickFrom(surnames, random);
            const QString trade = pickFrom(trades, random);
            const QString razao = person + u' ' + trade + u' ' + pickFrom(suffixes, random);
            // Only the first two words of the trade are kept, as in "Usinagem e"; the number at
            // the end makes the name unique.
            const QString fantasia
                = pickFrom(surnames, random) + u' ' + trade.section(u' ', 0, 1) + u' ' + QString::number(i);
            // The number before the @ keeps addresses distinct, while the remainder shares 997
            // domains among the partners: i = 3 and i = 1000 both fall on domain 3. The site below
            // takes the part after the @, so it agrees with the e-mail.
            const QString mail = pickFrom(surnames, random).toLower() + QString::number(i) + u"@empresa"_s
                + QString::number(i % 997) + u".com.br"_s;
            const QString address = pickFrom(streets, random) + u' ' + pickFrom(firstNames, random) + u' '
                + pickFrom(surnames, random) + u", "_s + QString::number(random() % 4000) + u" - Distrito Industrial"_s;
            partners.push_back({razao, fantasia, cnpj(random, i), digits(random, 12), u"www."_s + mail.section(u'@', 1),
                u"nfe."_s + mail, mail, u"(11) 3"_s + digits(random, 3) + u'-' + digits(random, 4),
                address + u". Entregas de segunda a sexta, das 8h às 17h, portaria 2; exigir nota e pedido."_s,
                u"Cliente desde "_s + QString::number(1990 + i % 34)
                    + u"; condição especial para pedidos acima de R$ 5.000,00."_s,
                true});

            const QString part = pickFrom(parts, random);
            const QString material = pickFrom(materials, random);
            // Ranges from M4 to M33 and from 10 to 199 mm. Kept in a variable so that both
            // descriptions of the item give the same size.
            const QString measures = u"M"_s + QString::number(4 + random() % 30) + u" x "_s
                + QString::number(10 + random() % 190) + u" mm"_s;
            items.push_back({part + u' ' + measures + u' ' + material + u' ' + pickFrom(finishes, random),
                u"P-"_s + QString::number(i).rightJustified(6, u'0'),
                part.toUpper() + u' ' + measures.toUpper() + u' ' + material.toUpper(),
                u"INT-"_s + QString::number(100000 + i), pickFrom(makers, random),
                u"Prateleira "_s + QString::number(random() % 40) + u", gaveta "_s + QString::number(random() % 12),
                u"Conferir dimensões no recebimento; certificado de material obrigatório para lotes acima de 500 peças."_s,
                static_cast<qint64>(1 + random() % 3), false});
        }
        // Values are matched to columns by position, so a column added or moved here needs the
        // same change in the push_back above; the same goes for ITEM.
        db.insertRows(u"ENTIDADE"_s,
            {u"RazaoSocial"_s, u"Fantasia"_s, u"CNPJ"_s, u"IE"_s, u"Site"_s, u"Email_NFe"_s, u"Email"_s, u"Telefone"_s,
                u"OBS"_s, u"Observacao_Comercial"_s, u"Tipo_Cliente"_s},
            partners);
        db.insertRows(u"ITEM"_s,
            {u"DESCRI_EXT_ITEM"_s, u"COD_EXT_ITEM"_s, u"DESCRI_INT_ITEM"_s, u"COD_INT_ITEM"_s, u"Marca_Fabricante"_s,
                u"Localizacao"_s, u"OBS"_s, u"ID_FINALIDADE_PROD"_s, u"EXCLUIDO"_s},
            items);
    }
    // One commit for everything: 100,000 rows take 2,500 batches and 5,000 insertRows calls.
    transaction.commit();
}

} // namespace bench
