/*
 * Fills the partner table with names whose letters are awkward to compare without case, then runs
 * each search through both the repository's list and its count. Both are held against the same
 * expected names, so a difference between the two comparisons fails the test.
 */
#include "TestSession.h"

#include "partners/PartnerRepository.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using partners::PartnerListQuery;
using partners::PartnerSearchColumn;

// The partner search ignores letter case beyond ASCII, and its list and its count compare
// alike: the count is what the list shows, for the letters whose case mappings differ between
// libraries (ß and its capital ẞ, the long s ſ).
class PartnerSearchCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each name goes into both RazaoSocial and Fantasia, so a search on either column can be
        // checked by the razaoSocial values that come back.
        for (const QString& name : {u"São JOÃO Ltda"_s, u"STRAẞE Metais"_s, u"Straße Ferragens"_s, u"STRASSE Usinagem"_s,
                 u"Meſſe Tornearia"_s, u"Joao Sem Til"_s}) {
            m_session.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
                {{u"RazaoSocial"_s, name}, {u"Fantasia"_s, name}, {u"EXCLUIDO"_s, false}});
        }
        // Matches "joão" and "SÃO" but is flagged deleted, so it would surface as an extra name or
        // a count of 2 if either query forgot the flag.
        m_session.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"SÃO JOÃO Excluída"_s}, {u"EXCLUIDO"_s, true}});
    }

    QStringList listed(const PartnerListQuery& query)
    {
        QStringList names;
        for (const partners::PartnerListRow& row : partners::PartnerRepository(m_session.db()).list(query))
            names << row.razaoSocial;
        // Makes the result independent of the repository's order. The sort is case-sensitive, so
        // "STRAẞE Metais" precedes "Straße Ferragens", and expected lists have to be written in
        // that order.
        names.sort();
        return names;
    }

    testing_support::TestSession m_session;
};

TEST_F(PartnerSearchCase, ListAndCountFindTheSameNamesWhateverTheLetterCase)
{
    // Case is folded letter for letter: ß finds ẞ but not SS, "ss" finds only STRASSE, and ſ is
    // not s, so "mess" finds nothing. Accents count as well: "joao" does not find JOÃO.
    const struct {
        QString text;
        PartnerSearchColumn column;
        common::MatchAt at;
        QStringList names;
    } cases[] = {
        {u"joão"_s, PartnerSearchColumn::RazaoSocial, common::MatchAt::Anywhere, {u"São JOÃO Ltda"_s}},
        {u"SÃO"_s, PartnerSearchColumn::RazaoSocial, common::MatchAt::Start, {u"São JOÃO Ltda"_s}},
        {u"joão"_s, PartnerSearchColumn::Fantasia, common::MatchAt::Anywhere, {u"São JOÃO Ltda"_s}},
        {u"joao"_s, PartnerSearchColumn::RazaoSocial, common::MatchAt::Anywhere, {u"Joao Sem Til"_s}},
        {u"ß"_s, PartnerSearchColumn::RazaoSocial, common::MatchAt::Anywhere, {u"STRAẞE Metais"_s, u"Straße Ferragens"_s}},
        {u"ẞ"_s, PartnerSearchColumn::RazaoSocial, common::MatchAt::Anywhere, {u"STRAẞE Metais"_s, u"Straße Ferragens"_s}},
        {u"ss"_s, PartnerSearchColumn::RazaoSocial, common::MatchAt::Anywhere, {u"STRASSE Usinagem"_s}},
        {u"ſ"_s, PartnerSearchColumn::RazaoSocial, common::MatchAt::Anywhere, {u"Meſſe Tornearia"_s}},
        {u"ſ"_s, PartnerSearchColumn::Fantasia, common::MatchAt::Anywhere, {u"Meſſe Tornearia"_s}},
        {u"mess"_s, PartnerSearchColumn::RazaoSocial, common::MatchAt::Start, {}},
    };
    for (const auto& c : cases) {
        PartnerListQuery query;
        query.text = c.text;
        query.column = c.column;
        query.at = c.at;
        EXPECT_EQ(listed(query), c.names) << c.text.toStdString();
        // Compared with the expected size rather than the listed one, so two equally wrong answers
        // cannot agree their way through.
        EXPECT_EQ(partners::PartnerRepository(m_session.db()).count(query), c.names.size()) << c.text.toStdString();
    }
}

} // namespace
