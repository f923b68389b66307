/*
 * Exercises the hand-over of a picked key from a search to the window that opened it. Receivers
 * are registered under a tag, the opener sets its tag, and deliver passes the key to the receiver
 * whose tag matches, returning whether it was delivered, found nobody or failed. The tests also
 * pin what outlasts a delivery: the tag, the picked key and the failure text. The last test uses
 * the shared protocol objects that searchProtocol hands out, one for each of the two kinds it
 * compares.
 */
#include "common/SearchCallbackProtocol.h"

#include "platform/data/DatabaseError.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;
using common::SearchCallbackProtocol;
using Delivery = SearchCallbackProtocol::Delivery;

TEST(SearchCallbackProtocol, CallsExactlyTheReceiverOfTheLastOpenersTag)
{
    SearchCallbackProtocol protocol;
    qint64 faturamento = 0;
    qint64 pedido = 0;
    protocol.registerReceiver(u"Form_FATURAMENTO"_s, [&](qint64 id) { faturamento = id; });
    protocol.registerReceiver(u"Form_PedidoVendas"_s, [&](qint64 id) { pedido = id; });

    protocol.setOpenerTag(u"Form_PedidoVendas"_s);
    protocol.setOpenerTag(u"Form_FATURAMENTO"_s); // the last opener wins
    EXPECT_EQ(protocol.deliver(70000), Delivery::Delivered);
    // 70000 is above 65535, so a key squeezed into 16 bits would arrive as 4464.
    EXPECT_EQ(faturamento, 70000); // keys beyond 16 bits travel whole
    EXPECT_EQ(pedido, 0);
    EXPECT_EQ(protocol.pickedId(), 70000);
    EXPECT_EQ(protocol.openerTag(), u"Form_FATURAMENTO"_s); // a pick leaves the tag

    // Only the exact tag calls: other letter case, an empty tag, an unknown one call nobody,
    // but the pick is still kept.
    for (const QString& tag : {u"form_faturamento"_s, QString(), u"Form_Financeiro"_s}) {
        protocol.setOpenerTag(tag);
        EXPECT_EQ(protocol.deliver(5), Delivery::NoReceiver) << tag.toStdString();
        EXPECT_EQ(protocol.pickedId(), 5);
    }
    EXPECT_EQ(faturamento, 70000);
    EXPECT_EQ(pedido, 0);

    protocol.unregisterReceiver(u"Form_PedidoVendas"_s);
    // A tag may be set while nobody is registered under it; the lack shows only in the result of
    // deliver.
    protocol.setOpenerTag(u"Form_PedidoVendas"_s);
    EXPECT_EQ(protocol.deliver(6), Delivery::NoReceiver);
    EXPECT_EQ(pedido, 0);
}

TEST(SearchCallbackProtocol, ForgetsTheReceiverOfAClosedOpener)
{
    SearchCallbackProtocol protocol;
    auto window = std::make_unique<QObject>();
    int calls = 0;
    // This overload ties the registration to the life of the QObject passed in, so a closed window
    // needs no unregister call of its own.
    protocol.registerReceiver(u"Form_VALES"_s, window.get(), [&](qint64) { ++calls; });
    protocol.setOpenerTag(u"Form_VALES"_s);
    EXPECT_TRUE(protocol.hasReceiver(u"Form_VALES"_s));
    EXPECT_EQ(protocol.deliver(1), Delivery::Delivered);

    window.reset();
    EXPECT_FALSE(protocol.hasReceiver(u"Form_VALES"_s));
    EXPECT_EQ(protocol.deliver(2), Delivery::NoReceiver);
    EXPECT_EQ(calls, 1);

    // A window opened again registers again and is reached.
    window = std::make_unique<QObject>();
    protocol.registerReceiver(u"Form_VALES"_s, window.get(), [&](qint64) { ++calls; });
    // The tag was not set again: it outlives the window, and a new registration under the same
    // name is enough.
    EXPECT_EQ(protocol.deliver(3), Delivery::Delivered);
    EXPECT_EQ(calls, 2);
}

TEST(SearchCallbackProtocol, AReceiverThatFailsIsReportedAndTheNextPickWorks)
{
    SearchCallbackProtocol protocol;
    const struct {
        const char* name;
        std::function<void()> fail;
        QString failure;
    } cases[] = {
        {"database", [] { throw platform::DatabaseError::usage(u"O item não existe mais."_s); }, u"O item não existe mais."_s},
        {"other", [] { throw std::runtime_error("sem memória"); }, u"sem memória"_s},
    };
    for (const auto& c : cases) {
        // Registering under a tag already in use replaces its receiver. The second round depends
        // on this, as the working receiver of the first is still registered.
        protocol.registerReceiver(u"Form_FATURAMENTO"_s, [&](qint64) { c.fail(); });
        protocol.setOpenerTag(u"Form_FATURAMENTO"_s);
        EXPECT_EQ(protocol.deliver(9), Delivery::Failed) << c.name;
        EXPECT_TRUE(protocol.failure().contains(c.failure)) << c.name << ": " << protocol.failure().toStdString();
        // The pick is kept even when the receiver throws, and deliver turns the exception into a
        // result instead of letting it out.
        EXPECT_EQ(protocol.pickedId(), 9);

        qint64 received = 0;
        protocol.registerReceiver(u"Form_FATURAMENTO"_s, [&](qint64 id) { received = id; });
        EXPECT_EQ(protocol.deliver(10), Delivery::Delivered) << c.name;
        EXPECT_EQ(received, 10);
        // A successful delivery clears the failure text of the one before.
        EXPECT_TRUE(protocol.failure().isEmpty());
    }
}

TEST(SearchCallbackProtocol, EachSearchKeepsItsOwnTagsAndPick)
{
    common::SearchCallbackProtocol& partners = common::searchProtocol(common::SearchKind::Partner);
    common::SearchCallbackProtocol& items = common::searchProtocol(common::SearchKind::Item);
    ASSERT_NE(&partners, &items);
    // Asking twice for one kind must give the same object, or the opener and the search would talk
    // to different protocols.
    EXPECT_EQ(&partners, &common::searchProtocol(common::SearchKind::Partner));
    qint64 partner = 0;
    qint64 item = 0;
    partners.registerReceiver(u"Form_FATURAMENTO"_s, [&](qint64 id) { partner = id; });
    items.registerReceiver(u"Form_FATURAMENTO"_s, [&](qint64 id) { item = id; });
    partners.setOpenerTag(u"Form_FATURAMENTO"_s);
    items.setOpenerTag(u"Form_FATURAMENTO"_s);
    EXPECT_EQ(items.deliver(42), Delivery::Delivered);
    EXPECT_EQ(item, 42);
    EXPECT_EQ(partner, 0);
    // These protocols outlive the test and the receivers hold references to its local variables,
    // so both must be removed before it returns.
    partners.unregisterReceiver(u"Form_FATURAMENTO"_s);
    items.unregisterReceiver(u"Form_FATURAMENTO"_s);
}

} // namespace
